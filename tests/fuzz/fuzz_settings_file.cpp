// The settings file (Pelmora.conf) as a hand, another program or an earlier version may have left
// it: read through the store and every key's reader. Each value read, written back, reads back the
// same from the file.

#include "FuzzTarget.h"

#include "display/ClockZones.h"
#include "model/StoredSettings.h"
#include "pictures/FocusOverrides.h"
#include "pictures/WallpaperFiles.h"
#include "platform/IniSettingsStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <variant>

namespace {

using Key = std::variant<Keys::BoolKey, Keys::IntKey, Keys::DoubleKey, Keys::TextKey>;
using Value = std::variant<bool, int, double, QString>;

// Every key the application writes; "demoPlace" only ever is read.
const QList<Key> &writtenKeys()
{
    static const QList<Key> keys{
        Keys::textLook,       Keys::matchWeather,  Keys::artStyle,        Keys::autoWallpaper,   Keys::paintingOffset,
        Keys::wallpaperActive, Keys::manualCity,   Keys::offsetDay,       Keys::myArtists,       Keys::useMyArtists,
        Keys::photoFolder,    Keys::usePhotos,     Keys::hourlyPainting,  Keys::perDisplay,      Keys::pictureKind,
        Keys::rainAlerts,     Keys::lastRainAlert, Keys::favoriteArtists, Keys::focusOverrides,  Keys::originalWallpapers,
        Keys::bigReading,     Keys::simpleView,    Keys::wallpaperMode,   Keys::layerOpacity,    Keys::shadeOverall,
        Keys::shadeEdges,     Keys::shadeText,     Keys::worldClocks,     Keys::dockShade,       Keys::infoBarHidden,
        Keys::wallpaperPillHidden, Keys::openAtLogin,
    };
    return keys;
}

QList<Value> readAll(const StoredSettings &settings)
{
    QList<Value> values;
    for (const Key &key : writtenKeys())
        std::visit([&](const auto &k) { values.append(Value(settings.value(k))); }, key);
    return values;
}

void writeAll(StoredSettings &settings, const QList<Value> &values)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        std::visit(
            [&](const auto &k) {
                using Stored = decltype(k.defaultValue);
                settings.setValue(k, std::get<Stored>(values[i]));
            },
            writtenKeys()[i]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzInput(data, size);
    static QTemporaryDir folder;
    // A new name each time: the settings code keeps what it read of a path, and would take a file
    // of the same size written within the same millisecond for the one it knows.
    static int run = 0;
    const QString path = folder.filePath(QStringLiteral("Pelmora-%1.conf").arg(++run));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(input);
    }

    QList<Value> values;
    {
        IniSettingsStore store(path);
        StoredSettings settings(store);
        values = readAll(settings);
        settings.contains(Keys::demoPlace.name);
        FocusOverrides(settings.record(Keys::focusOverrides)).focus(1);
        WallpaperFiles::originalWallpapers(settings.record(Keys::originalWallpapers));
        parseClockZones(settings.value(Keys::worldClocks));
        writeAll(settings, values);
    }
    {
        IniSettingsStore store(path);
        const StoredSettings settings(store);
        fuzzCheck(readAll(settings) == values, "each value read, written back, reads back the same");
    }
    QFile::remove(path);
    return 0;
}
