#pragma once

#include "pictures/SetCounter.h"
#include "pictures/StoredRecord.h"
#include "pictures/WallpaperPicture.h"
#include "platform/Screens.h"
#include "platform/desktops/DesktopPictures.h"

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QUrl>

#include <optional>
#include <stdexcept>

// A wallpaper file could not be written.
class WallpaperFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The wallpaper files on disk and the desktop pictures of the screens: setting a new set, and
// giving the user's own pictures back. Main thread only; encoding and writing run on workers.
namespace WallpaperFiles {

// $XDG_DATA_HOME/Pelmora/Wallpaper: the files of the latest set.
QString folder();
// "pelmora-<picture id>-<stamp>-<screen index>.jpg"
QString fileName(qint64 pictureId, qint64 stamp, int screenIndex);
// Whether a desktop picture is one of our wallpaper files.
bool isOurs(const QUrl &picture);

// The key of the file one picture spanned over every screen is in, in newestSet().
constexpr int spannedScreens = -1;
// The paths of the newest set's files in the folder, by the index of the screen each was written
// for, or spannedScreens. Reads the folder; for a worker thread too.
QMap<int, QString> newestSet();

// One screen's entry in the record of the user's own pictures: each part of the screen's desktop
// with the settings it had (DesktopPictures::state). An earlier version saved only the URL text
// of the screen's picture, which is read as it stands, a literal space and all.
struct SavedScreen
{
    QMap<QString, QJsonObject> parts;
    std::optional<QString> earlierPicture;

    bool operator==(const SavedScreen &) const = default;
};

// The saved record of the user's own pictures by connector name (the setting "originalWallpapers",
// JSON text: each screen's parts as objects, or an earlier version's URL text, written fully
// encoded); empty when absent or of another shape. The functions below read and write it through
// `stored`.
QHash<QString, SavedScreen> originalWallpapers(const StoredRecord &stored);

// Saves what the screens show into the record, part by part; a part that shows one of our files
// keeps what was saved before. A desktop that cannot tell what it shows has each screen noted
// when it is set instead. Throws DesktopError when the desktop cannot be read.
QCoro::Task<> rememberOriginalWallpapers(StoredRecord stored);
// Whether any screen shows one of our files.
QCoro::Task<bool> ourWallpaperShowing();
// Waits until a set under way has stopped (its owner supersedes it first), then gives each part
// of a screen that still shows one of our files the settings saved for it, all screens in one go:
// the screen's own entry, else another screen's, else the desktop's defaults (a screen whose own
// settings the desktop refuses gets the defaults too). A desktop that cannot tell what it shows
// has the screens we set given back, and no others. The record is removed when no screen is left showing our file.
QCoro::Task<> restoreOriginalWallpapers(StoredRecord stored);

// What one screen is to show, at that screen's size in device pixels.
struct ScreenImage
{
    qint64 pictureId = 0;
    WallpaperPicture image;
};

// Sets a new wallpaper: remembers the user's pictures in `originals`, writes images[i] (images[0] where there
// are fewer) as screen i's JPEG file, all screens at once on worker threads, and then hands all
// the files to the desktop in one go. A screen whose image cannot be encoded keeps its picture. A
// desktop with one picture for all screens gets the largest image when all show the same
// picture, else all of them composed into one spanned picture. A desktop that tells what it shows
// is read back: a file it does not show was not taken. The images are let go on the workers that
// wrote them, and the files of earlier sets are deleted on a worker once every screen is set.
// Throws WallpaperFileError or DesktopError when a file cannot be written (the screens before it
// are set, the others keep their pictures) or the desktop does not take them; the files no
// screen took are gone.
// Returns false when the set is superseded, before or while it runs: it then stops where it is.
QCoro::Task<bool> setScreenImages(Superseded superseded, QList<Screen> screens, QList<ScreenImage> images,
                                  StoredRecord originals);

} // namespace WallpaperFiles
