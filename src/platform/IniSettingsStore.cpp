#include "IniSettingsStore.h"

#include <QStandardPaths>

IniSettingsStore::IniSettingsStore()
    : IniSettingsStore(defaultPath())
{
}

IniSettingsStore::IniSettingsStore(const QString &path)
    : m_settings(path, QSettings::IniFormat)
{
}

QString IniSettingsStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Pelmora/Pelmora.conf");
}

QVariant IniSettingsStore::value(const QString &key) const
{
    return m_settings.value(key);
}

void IniSettingsStore::setValue(const QString &key, const QVariant &value)
{
    m_settings.setValue(key, value);
    // Written at once: nothing is saved at quit.
    m_settings.sync();
}

void IniSettingsStore::remove(const QString &key)
{
    m_settings.remove(key);
    m_settings.sync();
}
