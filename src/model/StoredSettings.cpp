#include "StoredSettings.h"

#include "platform/Platform.h"
#include "platform/SettingsStore.h"

StoredSettings &StoredSettings::shared()
{
    // Lives as long as the process.
    static StoredSettings *settings = new StoredSettings(Platform::settings());
    return *settings;
}

StoredSettings::StoredSettings(SettingsStore &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
}

bool StoredSettings::value(const BoolKey &key) const { return m_store.boolValue(key.name, key.defaultValue); }
int StoredSettings::value(const IntKey &key) const { return m_store.intValue(key.name, key.defaultValue); }
double StoredSettings::value(const DoubleKey &key) const { return m_store.doubleValue(key.name, key.defaultValue); }
QString StoredSettings::value(const TextKey &key) const { return m_store.stringValue(key.name, key.defaultValue); }

void StoredSettings::setValue(const BoolKey &key, bool value) { write(key.name, value); }
void StoredSettings::setValue(const IntKey &key, int value) { write(key.name, value); }
void StoredSettings::setValue(const DoubleKey &key, double value) { write(key.name, value); }
void StoredSettings::setValue(const TextKey &key, const QString &value) { write(key.name, value); }

bool StoredSettings::contains(const QString &key) const
{
    return m_store.contains(key);
}

void StoredSettings::remove(const QString &key)
{
    m_store.remove(key);
    Q_EMIT changed(key);
}

StoredRecord StoredSettings::record(const TextKey &key)
{
    return {[this, key] { return value(key); },
            [this, key](const QString &text) { setValue(key, text); },
            [this, key] { remove(key.name); },
            [this] { return m_store.saved(); }};
}

void StoredSettings::write(const QString &key, const QVariant &value)
{
    m_store.setValue(key, value);
    Q_EMIT changed(key);
}
