/*
 * Keeps a desktop autostart entry file in step with the "open at login" choice. The entry is read
 * and written whole, AutostartEntry judges and changes its disabled state, and writes go through a
 * save file. applyOpenAtLogin reads the entry before deciding, so an entry the user disabled is
 * recognised and left alone.
 */
#include "Autostart.h"

#include "model/StoredSettings.h"
#include "platform/AutostartEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace Autostart {

namespace {

// Gives an empty optional when the file is absent or cannot be opened; an empty file still gives
// an empty array.
std::optional<QByteArray> readEntry()
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool writeEntry(const QByteArray &text)
{
    const QString path = entryPath();
    // The autostart folder is made first, since a fresh config folder may lack it.
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text);
    // Only commit replaces the old file; when it fails, the earlier entry stays as it was.
    return file.commit();
}

} // namespace

QString entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/pelmora.desktop");
}

QString loginProgram()
{
    const QString running = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString installed = QFileInfo(QStringLiteral(PELMORA_INSTALLED_PROGRAM)).canonicalFilePath();
    // canonicalFilePath resolves links, so a link to the installed file still counts as installed;
    // it is empty for a missing file, hence the emptiness check.
    return !running.isEmpty() && running == installed ? QStringLiteral("pelmora") : running;
}

bool isRegistered()
{
    return QFileInfo::exists(entryPath());
}

bool opensAtLogin()
{
    const std::optional<QByteArray> entry = readEntry();
    return entry && !AutostartEntry::isDisabled(*entry);
}

bool registerAtLogin()
{
    return writeEntry(AutostartEntry::make(loginProgram()));
}

void applyOpenAtLogin(bool on)
{
    const std::optional<QByteArray> entry = readEntry();
    if (on) {
        if (!isRegistered())
            registerAtLogin();
        else if (entry && AutostartEntry::isDisabled(*entry))
            writeEntry(AutostartEntry::enabled(*entry));
    } else if (!entry || !AutostartEntry::isDisabled(*entry)) {
        // An entry that cannot be read is removed too.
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
