#include "Autostart.h"

#include "model/StoredSettings.h"

#include <QDir>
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

void registerAtStart(const StoredSettings &settings)
{
    if (!settings.value(Keys::openAtLogin) || isRegistered())
        return;
    registerAtLogin();
}

} // namespace Autostart
