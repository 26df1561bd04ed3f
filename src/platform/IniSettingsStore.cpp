#include "IniSettingsStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QtConcurrentRun>

#include <cstdio>

namespace {

using Changes = QHash<QString, std::optional<QVariant>>;

// Merges the changes into the file as it is now, keeping what another program wrote to other keys.
void write(const QString &path, const Changes &changes)
{
    QSettings file(path, QSettings::IniFormat);
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        if (it.value())
            file.setValue(it.key(), *it.value());
        else
            file.remove(it.key());
    }
    file.sync();
}

// Why the file at `path` is not read, or nothing when it may be.
std::optional<QString> refusal(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    // A device or a pipe has no size to judge, and may never end.
    if (!info.isFile())
        return QStringLiteral("it is not a plain file");
    if (info.size() > IniSettingsStore::largestFile)
        return QStringLiteral("it is %1 bytes long, more than the 1 MB a settings file may be").arg(info.size());
    return std::nullopt;
}

} // namespace

IniSettingsStore::IniSettingsStore()
    : IniSettingsStore(defaultPath())
{
}

IniSettingsStore::IniSettingsStore(const QString &path)
    : m_path(path)
{
    m_writer.setMaxThreadCount(1);
    if (const std::optional<QString> reason = refusal(path)) {
        m_refused = true;
        std::fprintf(stderr,
                     "Pelmora: the settings file %s is not read: %s. It is left as it is; Pelmora runs on its "
                     "default settings and saves no change to them.\n",
                     qUtf8Printable(path), qUtf8Printable(*reason));
    } else {
        const QSettings file(path, QSettings::IniFormat);
        const QStringList keys = file.allKeys();
        for (const QString &key : keys)
            m_values.insert(key, file.value(key));
    }
    if (QCoreApplication *application = QCoreApplication::instance()) {
        QObject::connect(application, &QCoreApplication::aboutToQuit, &m_context, [this] {
            m_quitting = true;
            flush();
        });
    }
}

IniSettingsStore::~IniSettingsStore()
{
    flush();
}

QString IniSettingsStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Pelmora/Pelmora.conf");
}

QVariant IniSettingsStore::value(const QString &key) const
{
    return m_values.value(key);
}

void IniSettingsStore::setValue(const QString &key, const QVariant &value)
{
    m_values.insert(key, value);
    change(key, value);
}

void IniSettingsStore::remove(const QString &key)
{
    m_values.remove(key);
    change(key, std::nullopt);
}

QFuture<void> IniSettingsStore::saved()
{
    save();
    // The writer saves in order: once the latest is done, so are those before it.
    return m_lastSave;
}

void IniSettingsStore::flush()
{
    save();
    m_writer.waitForDone();
}

void IniSettingsStore::change(const QString &key, const std::optional<QVariant> &value)
{
    if (m_refused)
        return;
    m_changes.insert(key, value);
    // Nothing runs the event loop once the application quits.
    if (m_quitting) {
        flush();
    } else if (!m_saveQueued) {
        m_saveQueued = true;
        QMetaObject::invokeMethod(&m_context, [this] { save(); }, Qt::QueuedConnection);
    }
}

void IniSettingsStore::save()
{
    m_saveQueued = false;
    if (m_changes.isEmpty())
        return;
    m_lastSave = QtConcurrent::run(&m_writer, [path = m_path, changes = std::exchange(m_changes, {})] { write(path, changes); });
}
