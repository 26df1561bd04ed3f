#pragma once

#include "SettingsStore.h"

#include <QSettings>

// Settings in an INI file, by default $XDG_CONFIG_HOME/Pelmora/Pelmora.conf.
class IniSettingsStore : public SettingsStore
{
public:
    IniSettingsStore();
    explicit IniSettingsStore(const QString &path);

    QVariant value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;

    static QString defaultPath();

private:
    mutable QSettings m_settings;
};
