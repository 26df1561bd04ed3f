/*
 * Holds the default behaviour of the DesktopPictures interface and works out which desktop draws
 * this session's pictures. The one-screen helpers wrap their screen in a list and call the list
 * versions. desktopFor asks five sources in a fixed order and stops at the first one that names a
 * known desktop. create maps that desktop to its back-end, and forThisSession does the same for
 * the running process.
 */
#include "DesktopPictures.h"

#include "DesktopSession.h"
#include "GSettingsDesktopPictures.h"
#include "PlasmaDesktopPictures.h"
#include "SwayDesktopPictures.h"
#include "X11DesktopPictures.h"
#include "XfceDesktopPictures.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

// Reads the screens one after another. A screen whose state() throws DesktopError gets nullopt and
// the others are still read, so the result has one entry per screen in the given order. Other
// exceptions pass on.
QCoro::Task<QList<std::optional<DesktopState>>> DesktopPictures::states(QList<Screen> screens)
{
    QList<std::optional<DesktopState>> all;
    for (const Screen &screen : std::as_const(screens)) {
        std::optional<DesktopState> read;
        try {
            read = co_await state(screen);
        } catch (const DesktopError &) {
        }
        all.append(read);
    }
    co_return all;
}

QCoro::Task<> DesktopPictures::setPicture(Screen screen, QUrl file)
{
    QList<ScreenFile> files{{screen, file}};
    co_await setPictures(std::move(files));
}

QCoro::Task<> DesktopPictures::restore(Screen screen, QMap<QString, QJsonObject> parts)
{
    QList<ScreenParts> screens{{screen, parts}};
    co_await restoreScreens(std::move(screens));
}

QCoro::Task<> DesktopPictures::setSpanned(QUrl)
{
    // The co_return makes this a coroutine, so the error is thrown when the task is awaited, not
    // when it is called.
    throw DesktopError("This desktop sets a picture per screen.");
    co_return;
}

namespace {

using Desktop = DesktopPictures::Desktop;

// XDG_CURRENT_DESKTOP's names.
std::optional<Desktop> desktopNamed(const QString &currentDesktop)
{
    // Entries are tried in their own order and each is matched whole, ignoring case. Example:
    // "ubuntu:GNOME" skips "ubuntu" and gives Gnome.
    static const QList<std::pair<QString, Desktop>> names = {
        {u"GNOME"_s, Desktop::Gnome},     {u"X-Cinnamon"_s, Desktop::Cinnamon}, {u"Cinnamon"_s, Desktop::Cinnamon},
        {u"MATE"_s, Desktop::Mate},       {u"KDE"_s, Desktop::Plasma},          {u"XFCE"_s, Desktop::Xfce},
        {u"sway"_s, Desktop::Sway},
    };
    // Empty parts are dropped, so an empty variable yields no entries and nullopt.
    const QStringList entries = currentDesktop.split(u':', Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        for (const auto &[name, desktop] : names) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                return desktop;
        }
    }
    return std::nullopt;
}

// A session's name as display managers give it ("plasma", "plasmax11", "gnome-xorg", "xfce",
// "ubuntu"), or the path of its session file.
std::optional<Desktop> sessionNamed(const QString &session)
{
    static const QList<std::pair<QString, Desktop>> beginnings = {
        {u"gnome"_s, Desktop::Gnome},   {u"ubuntu"_s, Desktop::Gnome}, {u"cinnamon"_s, Desktop::Cinnamon},
        {u"mate"_s, Desktop::Mate},     {u"plasma"_s, Desktop::Plasma}, {u"kde"_s, Desktop::Plasma},
        {u"xfce"_s, Desktop::Xfce},     {u"xubuntu"_s, Desktop::Xfce}, {u"sway"_s, Desktop::Sway},
    };
    // Only the last path component counts. Example: "/usr/share/xsessions/plasmax11.desktop"
    // becomes "plasmax11", which begins with "plasma" and gives Plasma.
    QString name = QFileInfo(session).fileName().toLower();
    if (name.endsWith(u".desktop"))
        name.chop(8);
    for (const auto &[beginning, desktop] : beginnings) {
        if (!name.isEmpty() && name.startsWith(beginning))
            return desktop;
    }
    return std::nullopt;
}

// The programs that draw a desktop's pictures own these names while they run.
std::optional<Desktop> desktopOnTheBus(const QStringList &names)
{
    static const QList<std::pair<QString, Desktop>> owners = {
        {u"org.kde.plasmashell"_s, Desktop::Plasma},
        {u"org.gnome.Shell"_s, Desktop::Gnome},
        {u"org.Cinnamon"_s, Desktop::Cinnamon},
        {u"org.xfce.xfdesktop"_s, Desktop::Xfce},
    };
    // When several owners are on the bus, the order of this table decides, not the order of the
    // names.
    for (const auto &[owner, desktop] : owners) {
        if (names.contains(owner))
            return desktop;
    }
    return std::nullopt;
}

// The window managers that draw their desktop's pictures themselves, or come only with it.
std::optional<Desktop> desktopOfWindowManager(const QString &name)
{
    // "GNOME Shell" must match whole, while Muffin and Marco count anywhere in the name.
    if (name.compare(u"GNOME Shell"_s, Qt::CaseInsensitive) == 0)
        return Desktop::Gnome;
    if (name.contains(u"Muffin"_s, Qt::CaseInsensitive))
        return Desktop::Cinnamon;
    if (name.contains(u"Marco"_s, Qt::CaseInsensitive))
        return Desktop::Mate;
    return std::nullopt;
}

} // namespace

DesktopPictures::Desktop DesktopPictures::desktopFor(const DesktopSession &session)
{
    if (const auto named = desktopNamed(session.currentDesktop))
        return *named;
    // The second name is tried even when the first is set but unknown.
    for (const QString &name : {session.sessionDesktop, session.desktopSession}) {
        if (const auto named = sessionNamed(name))
            return *named;
    }
    if (const auto running = desktopOnTheBus(session.busNames))
        return *running;
    if (const auto managing = desktopOfWindowManager(session.windowManager))
        return *managing;
    // Sway's socket comes last, so any earlier source that names a desktop wins over it.
    if (!session.swaySocket.isEmpty())
        return Desktop::Sway;
    return Desktop::X11;
}

std::unique_ptr<DesktopPictures> DesktopPictures::create(Desktop desktop)
{
    // X11 breaks out of the switch, so it and any value outside the enum reach the plain X11
    // back-end below.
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
        // Built without a socket here; forThisSession gives the session's socket instead.
        return std::make_unique<SwayDesktopPictures>();
    case Desktop::X11:
        break;
    }
    return std::make_unique<X11DesktopPictures>();
}

std::unique_ptr<DesktopPictures> DesktopPictures::forThisSession()
{
    // The session is read once, so the choice of desktop and sway's socket come from the same
    // reading.
    const DesktopSession session = DesktopSession::ofThisProcess();
    const Desktop desktop = desktopFor(session);
    if (desktop == Desktop::Sway)
        return std::make_unique<SwayDesktopPictures>(session.swaySocket);
    return create(desktop);
}
