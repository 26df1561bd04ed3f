/*
 * Reads and writes typed settings through the settings store, each key carrying its own default.
 * Every write and removal passes through announce, which emits changed for the key and
 * viewModeChanged for either view-mode key. setViewMode is the exception: it writes the store
 * directly and emits only afterwards, so both keys are stored first. record binds one text key to
 * callbacks on this object, so the object must outlive the record.
 */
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
    announce(key);
}

StoredRecord StoredSettings::record(const TextKey &key)
{
    // Each callback captures this and a copy of the key, and the remover goes through remove(), so
    // clearing a record is announced like any write.
    return {[this, key] { return value(key); },
            [this, key](const QString &text) { setValue(key, text); },
            [this, key] { remove(key.name); },
            [this] { return m_store.saved(); }};
}

ViewMode StoredSettings::viewMode() const
{
    // With wallpaperMode and simpleView both true, this gives Wallpaper; once wallpaperMode is
    // false, it gives Simple.
    return value(Keys::wallpaperMode) ? ViewMode::Wallpaper : viewModeUnderWallpaper();
}

ViewMode StoredSettings::viewModeUnderWallpaper() const
{
    return value(Keys::simpleView) ? ViewMode::Simple : ViewMode::Complete;
}

// Both keys are stored before either is announced, so that no one sees the mode halfway.
void StoredSettings::setViewMode(ViewMode mode)
{
    m_store.setValue(Keys::wallpaperMode.name, mode == ViewMode::Wallpaper);
    // Choosing Wallpaper leaves simpleView as it is, so ending Wallpaper mode returns to whichever
    // of Complete or Simple was last chosen.
    if (mode != ViewMode::Wallpaper)
        m_store.setValue(Keys::simpleView.name, mode == ViewMode::Simple);
    Q_EMIT changed(Keys::wallpaperMode.name);
    if (mode != ViewMode::Wallpaper)
        Q_EMIT changed(Keys::simpleView.name);
    // This is emitted once here, because the direct store writes above skip announce.
    Q_EMIT viewModeChanged();
}

namespace {

const QString temperatureText = QStringLiteral("temperature");
const QString timeText = QStringLiteral("time");

} // namespace

std::optional<BigReading> StoredSettings::bigReading() const
{
    const QString stored = value(Keys::bigReading);
    if (stored == temperatureText)
        return BigReading::Temperature;
    if (stored == timeText)
        return BigReading::Time;
    // Any other stored text gives none.
    return std::nullopt;
}

void StoredSettings::setBigReading(BigReading reading)
{
    // Every reading other than Time is stored as the temperature text.
    setValue(Keys::bigReading, reading == BigReading::Time ? timeText : temperatureText);
}

ArtStyle StoredSettings::artStyle() const
{
    // A stored number that artStyleFromRaw rejects falls back to the key's default style.
    return artStyleFromRaw(value(Keys::artStyle)).value_or(ArtStyle(Keys::artStyle.defaultValue));
}

void StoredSettings::setArtStyle(ArtStyle style)
{
    setValue(Keys::artStyle, int(style));
}

void StoredSettings::write(const QString &key, const QVariant &value)
{
    m_store.setValue(key, value);
    announce(key);
}

void StoredSettings::announce(const QString &key)
{
    Q_EMIT changed(key);
    // A plain setValue on either view-mode key alone still announces a change of mode.
    if (key == Keys::wallpaperMode.name || key == Keys::simpleView.name)
        Q_EMIT viewModeChanged();
}
