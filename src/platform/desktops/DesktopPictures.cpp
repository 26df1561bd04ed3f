#include "DesktopPictures.h"

#include "GSettingsDesktopPictures.h"
#include "PlasmaDesktopPictures.h"
#include "SwayDesktopPictures.h"
#include "X11DesktopPictures.h"
#include "XfceDesktopPictures.h"

#include <QDir>
#include <QFile>

QCoro::Task<> DesktopPictures::setSpanned(QUrl)
{
    throw DesktopError("This desktop sets a picture per screen.");
    co_return;
}

DesktopPictures::Desktop DesktopPictures::desktopFor(const QString &currentDesktop, const QStringList &runningPrograms)
{
    const QList<std::pair<QString, Desktop>> names = {
        {QStringLiteral("GNOME"), Desktop::Gnome},     {QStringLiteral("X-Cinnamon"), Desktop::Cinnamon},
        {QStringLiteral("Cinnamon"), Desktop::Cinnamon}, {QStringLiteral("MATE"), Desktop::Mate},
        {QStringLiteral("KDE"), Desktop::Plasma},      {QStringLiteral("XFCE"), Desktop::Xfce},
        {QStringLiteral("sway"), Desktop::Sway},
    };
    const QStringList entries = currentDesktop.split(u':', Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        for (const auto &[name, desktop] : names) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                return desktop;
        }
    }
    const QList<std::pair<QString, Desktop>> programs = {
        {QStringLiteral("gnome-shell"), Desktop::Gnome}, {QStringLiteral("cinnamon"), Desktop::Cinnamon},
        {QStringLiteral("mate-session"), Desktop::Mate}, {QStringLiteral("plasmashell"), Desktop::Plasma},
        {QStringLiteral("xfdesktop"), Desktop::Xfce},    {QStringLiteral("sway"), Desktop::Sway},
    };
    for (const auto &[program, desktop] : programs) {
        if (runningPrograms.contains(program))
            return desktop;
    }
    return Desktop::X11;
}

std::unique_ptr<DesktopPictures> DesktopPictures::create(Desktop desktop)
{
    switch (desktop) {
    case Desktop::Gnome:
        return std::make_unique<GSettingsDesktopPictures>(GSettingsDesktopPictures::gnome());
    case Desktop::Cinnamon:
        return std::make_unique<GSettingsDesktopPictures>(GSettingsDesktopPictures::cinnamon());
    case Desktop::Mate:
        return std::make_unique<GSettingsDesktopPictures>(GSettingsDesktopPictures::mate());
    case Desktop::Plasma:
        return std::make_unique<PlasmaDesktopPictures>();
    case Desktop::Xfce:
        return std::make_unique<XfceDesktopPictures>();
    case Desktop::Sway:
        return std::make_unique<SwayDesktopPictures>();
    case Desktop::X11:
        break;
    }
    return std::make_unique<X11DesktopPictures>();
}

namespace {

// The names of the running processes, as the kernel lists them.
QStringList runningProgramNames()
{
    QStringList names;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isNumber = false;
        entry.toInt(&isNumber);
        if (!isNumber)
            continue;
        QFile comm(QStringLiteral("/proc/") + entry + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly))
            names.append(QString::fromUtf8(comm.readAll()).trimmed());
    }
    return names;
}

} // namespace

std::unique_ptr<DesktopPictures> DesktopPictures::forThisSession()
{
    const QString current = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    // The process list is read only when the variable names no known desktop.
    const Desktop fromName = desktopFor(current, {});
    if (fromName != Desktop::X11)
        return create(fromName);
    if (qEnvironmentVariableIsSet("SWAYSOCK"))
        return create(Desktop::Sway);
    return create(desktopFor({}, runningProgramNames()));
}
