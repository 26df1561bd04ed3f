/*
 * Reads typed values out of value()'s QVariant, accepting the text forms an INI file gives, and
 * falls back to the caller's default when the text does not read as the type.
 */
#include "SettingsStore.h"

#include <cmath>

QFuture<void> SettingsStore::saved()
{
    return QtFuture::makeReadyFuture();
}

bool SettingsStore::contains(const QString &key) const
{
    return value(key).isValid();
}

bool SettingsStore::boolValue(const QString &key, bool defaultValue) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // INI files keep every value as text, and numbers may stand in for flags.
    const QString text = v.toString().trimmed().toLower();
    // Matching is on the trimmed, lower-cased text, so " Yes " counts as true; any other text, or
    // an absent key, gives the default.
    if (text == u"true" || text == u"yes" || text == u"on" || text == u"1")
        return true;
    if (text == u"false" || text == u"no" || text == u"off" || text == u"0")
        return false;
    return defaultValue;
}

int SettingsStore::intValue(const QString &key, int defaultValue) const
{
    const QVariant v = value(key);
    // A real bool reads as 1 or 0. Otherwise " 42 " gives 42, and "yes" or "4.5" give the default.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : defaultValue;
}

double SettingsStore::doubleValue(const QString &key, double defaultValue) const
{
    bool ok = false;
    const double d = value(key).toString().trimmed().toDouble(&ok);
    // Text that reads as infinity or NaN gives the default too.
    return ok && std::isfinite(d) ? d : defaultValue;
}

QString SettingsStore::stringValue(const QString &key, const QString &defaultValue) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return defaultValue;
    // An INI line such as "worldClocks=Europe/Paris,Asia/Tokyo" comes back as a list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(u',');
    return v.toString();
}
