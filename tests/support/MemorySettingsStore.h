/*
 * Settings held in a hash for the store's lifetime only; a key never set reads as an invalid
 * QVariant, and clear() drops all.
 */
#pragma once

#include "platform/SettingsStore.h"

#include <QHash>

class MemorySettingsStore : public SettingsStore
{
public:
    QVariant value(const QString &key) const override { return m_values.value(key); }
    void setValue(const QString &key, const QVariant &value) override { m_values.insert(key, value); }
    void remove(const QString &key) override { m_values.remove(key); }
    void clear() { m_values.clear(); }

private:
    QHash<QString, QVariant> m_values;
};
