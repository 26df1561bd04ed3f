#pragma once

#include "SettingsStore.h"

#include <QHash>
#include <QObject>
#include <QThreadPool>

#include <optional>

// Settings in an INI file, by default $XDG_CONFIG_HOME/Pelmora/Pelmora.conf, read once when the
// store is made. Reads and writes go to memory. What changed goes to the file once per turn of the
// event loop, on a thread of the store's own, since rewriting the file takes long; at once when
// the application quits, and with every write from then on. A file over `largestFile` (or a path
// that is no plain file) is not read and never written: the settings start from their defaults and
// live in memory alone. Main thread.
class IniSettingsStore : public SettingsStore
{
public:
    IniSettingsStore();
    explicit IniSettingsStore(const QString &path);
    // Saves what is not saved yet.
    ~IniSettingsStore() override;

    QVariant value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;

    QFuture<void> saved() override;
    // Hands what changed to the file and waits until the file holds it.
    void flush();

    static QString defaultPath();

    // 1 MB.
    static constexpr qint64 largestFile = 1024 * 1024;

private:
    void change(const QString &key, const std::optional<QVariant> &value);
    void save();

    QString m_path;
    bool m_refused = false;
    QHash<QString, QVariant> m_values;
    // What changed since the last save; no value removes the key.
    QHash<QString, std::optional<QVariant>> m_changes;
    bool m_saveQueued = false;
    bool m_quitting = false;
    // One thread, so that the saves reach the file in order.
    QThreadPool m_writer;
    // The latest save handed to it.
    QFuture<void> m_lastSave = QtFuture::makeReadyFuture();
    // The receiver of the queued save and of the application's quit.
    QObject m_context;
};
