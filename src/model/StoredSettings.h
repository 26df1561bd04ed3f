#pragma once

#include "pictures/ArtStyle.h"
#include "pictures/StoredRecord.h"

#include <QObject>
#include <QString>

#include <optional>

class SettingsStore;

// How much the main view shows: everything, the picture with its caption, or the picture alone.
enum class ViewMode { Complete, Simple, Wallpaper };

// What the big number shows.
enum class BigReading { Temperature, Time };

// The stored settings of the application, one table of keys with their types and defaults, read
// and written through the settings store. Every write announces its key, so that whatever shows a
// setting follows it at once, whoever wrote it. Main thread.
class StoredSettings : public QObject
{
    Q_OBJECT

public:
    struct BoolKey
    {
        QString name;
        bool defaultValue = false;
    };
    struct IntKey
    {
        QString name;
        int defaultValue = 0;
    };
    struct DoubleKey
    {
        QString name;
        double defaultValue = 0;
    };
    // Text, and records kept as JSON text.
    struct TextKey
    {
        QString name;
        QString defaultValue;
    };

    // Over the application's own settings store.
    static StoredSettings &shared();

    explicit StoredSettings(SettingsStore &store, QObject *parent = nullptr);

    // The stored value, or the key's default when it is absent or does not read as its type. A
    // Bool stored as text ("true", "false", "1", "0", …) reads as that Bool; a list written by hand
    // without quotes reads as its items joined with ",".
    bool value(const BoolKey &key) const;
    int value(const IntKey &key) const;
    double value(const DoubleKey &key) const;
    QString value(const TextKey &key) const;

    void setValue(const BoolKey &key, bool value);
    void setValue(const IntKey &key, int value);
    void setValue(const DoubleKey &key, double value);
    void setValue(const TextKey &key, const QString &value);

    bool contains(const QString &key) const;
    void remove(const QString &key);

    // The text under the key, as a record the picture code reads and writes through this object.
    StoredRecord record(const TextKey &key);

    // The view mode, stored as two Bools: "wallpaperMode" wins over "simpleView", which keeps the
    // choice of Complete or Simple underneath while the Wallpaper mode is on.
    ViewMode viewMode() const;
    // Complete or Simple: the choice the Wallpaper mode lies over.
    ViewMode viewModeUnderWallpaper() const;
    // The Wallpaper mode leaves the choice underneath as it is; Complete and Simple end it.
    void setViewMode(ViewMode mode);

    // None for a stored text that names neither reading; whatever shows the big number shows the
    // temperature then.
    std::optional<BigReading> bigReading() const;
    void setBigReading(BigReading reading);

    // A stored number that names no style reads as the default style.
    ArtStyle artStyle() const;
    void setArtStyle(ArtStyle style);

    SettingsStore &store() const { return m_store; }

Q_SIGNALS:
    void changed(const QString &key);
    // Either of the view mode's keys was written; once for both by setViewMode.
    void viewModeChanged();

private:
    void write(const QString &key, const QVariant &value);
    void announce(const QString &key);

    SettingsStore &m_store;
};

// Every stored key and its default.
namespace Keys {

using BoolKey = StoredSettings::BoolKey;
using IntKey = StoredSettings::IntKey;
using DoubleKey = StoredSettings::DoubleKey;
using TextKey = StoredSettings::TextKey;

// The model: weather, picture choice, wallpaper and alerts.
inline const TextKey textLook{QStringLiteral("textLook"), QStringLiteral("auto")};
inline const BoolKey matchWeather{QStringLiteral("matchWeather"), true};
inline const IntKey artStyle{QStringLiteral("artStyle"), int(ArtStyle::vivid)};
inline const BoolKey autoWallpaper{QStringLiteral("autoWallpaper"), false};
inline const IntKey paintingOffset{QStringLiteral("paintingOffset"), 0};
inline const BoolKey wallpaperActive{QStringLiteral("wallpaperActive"), false};
inline const TextKey manualCity{QStringLiteral("manualCity"), {}};
inline const TextKey offsetDay{QStringLiteral("offsetDay"), {}};
inline const TextKey myArtists{QStringLiteral("myArtists"), {}};
inline const BoolKey useMyArtists{QStringLiteral("useMyArtists"), false};
inline const TextKey photoFolder{QStringLiteral("photoFolder"), {}};
inline const BoolKey usePhotos{QStringLiteral("usePhotos"), false};
inline const BoolKey hourlyPainting{QStringLiteral("hourlyPainting"), false};
inline const BoolKey perDisplay{QStringLiteral("perDisplay"), false};
inline const IntKey pictureKind{QStringLiteral("pictureKind"), 0};
inline const BoolKey rainAlerts{QStringLiteral("macRainAlerts"), false};
inline const DoubleKey lastRainAlert{QStringLiteral("lastRainAlert"), 0};
inline const TextKey favoriteArtists{QStringLiteral("favoriteArtists"), {}};
// Read-only: only its presence matters; nothing in the application writes it.
inline const TextKey demoPlace{QStringLiteral("demoPlace"), {}};

// Records kept as JSON text.
inline const TextKey focusOverrides{QStringLiteral("focusOverrides"), {}};
inline const TextKey originalWallpapers{QStringLiteral("originalWallpapers"), {}};

// Look and layout.
inline const TextKey bigReading{QStringLiteral("bigReading"), QStringLiteral("temperature")};
inline const BoolKey simpleView{QStringLiteral("simpleView"), false};
inline const BoolKey wallpaperMode{QStringLiteral("wallpaperMode"), false};
inline const DoubleKey layerOpacity{QStringLiteral("layerOpacity"), 1.0};
inline const DoubleKey shadeOverall{QStringLiteral("shadeOverall"), 0};
inline const DoubleKey shadeEdges{QStringLiteral("shadeEdges"), 0.35};
inline const DoubleKey shadeText{QStringLiteral("shadeText"), 1.0};
inline const TextKey worldClocks{QStringLiteral("worldClocks"), {}};

// The overlays on the desktop.
inline const BoolKey dockShade{QStringLiteral("dockShade"), true};
inline const BoolKey infoBarHidden{QStringLiteral("infoBarHidden"), false};
inline const BoolKey wallpaperPillHidden{QStringLiteral("wallpaperPillHidden"), false};

// Login.
inline const BoolKey openAtLogin{QStringLiteral("openAtLogin"), true};

} // namespace Keys
