#pragma once

#include <QFuture>
#include <QString>
#include <QVariant>

// The user's settings, key by key. A key that is absent, or holds text that does not read as
// the asked type, gives the caller's default.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    // An invalid QVariant when the key is absent.
    virtual QVariant value(const QString &key) const = 0;
    virtual void setValue(const QString &key, const QVariant &value) = 0;
    virtual void remove(const QString &key) = 0;
    // Finishes once what was written so far is in the store's file; at once for a store that
    // keeps no file.
    virtual QFuture<void> saved();

    bool contains(const QString &key) const;
    bool boolValue(const QString &key, bool defaultValue) const;
    int intValue(const QString &key, int defaultValue) const;
    double doubleValue(const QString &key, double defaultValue) const;
    QString stringValue(const QString &key, const QString &defaultValue = {}) const;
};
