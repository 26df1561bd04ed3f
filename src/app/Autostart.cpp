#include "Autostart.h"

#include "model/StoredSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace Autostart {

namespace {

constexpr char entry[] = "[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=Pelmora\n"
                         "Comment=The weather over a painting or an early photograph\n"
                         "Exec=pelmora --autostart\n"
                         "Icon=pelmora\n"
                         "Terminal=false\n"
                         "X-GNOME-Autostart-enabled=true\n";

// Whether the entry's main group turns it off, as the desktops' own settings do.
bool disabledByUser(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inMainGroup || equals < 0)
            continue;
        // Spaces around "=" do not count.
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if ((key == "Hidden" && value == "true") || (key == "X-GNOME-Autostart-enabled" && value == "false"))
            return true;
    }
    return false;
}

} // namespace

QString entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/pelmora.desktop");
}

bool isRegistered()
{
    return QFileInfo::exists(entryPath());
}

bool registerAtLogin()
{
    const QString path = entryPath();
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(entry);
    return file.commit();
}

void applyOpenAtLogin(bool on)
{
    if (on) {
        if (!isRegistered())
            registerAtLogin();
    } else if (!disabledByUser(entryPath())) {
        QFile::remove(entryPath());
    }
}

void registerAtStart(const StoredSettings &settings)
{
    if (!settings.value(Keys::openAtLogin) || isRegistered())
        return;
    registerAtLogin();
}

} // namespace Autostart
