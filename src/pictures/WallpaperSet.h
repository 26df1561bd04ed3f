#pragma once

#include "pictures/Painting.h"
#include "pictures/StoredRecord.h"
#include "pictures/WallpaperArt.h"
#include "platform/Screens.h"

#include <QCoroTask>
#include <QImage>
#include <QList>

class FocusOverrides;

// One picture for the desktop: its styled image and the painting it shows.
struct WallpaperItem
{
    QImage image;
    Painting painting;
};

// Where a picture is placed on the wallpaper: its saved focus, else the focus detected on it,
// else the centre; never the model's live focus. Main thread.
QPointF wallpaperFocus(const FocusOverrides &overrides, qint64 id);

// The composed wallpaper of one screen at its size and pixel density (a 2560 × 1440 screen at
// scale 2 gives 5120 × 2880 pixels); a null image when it cannot be rendered. Any thread.
QImage renderWallpaper(const WallpaperArt &art, const Screen &screen);

// Puts the items on the screens, remembering the user's own pictures in `originals`: screen i shows items[i], or items[0] where there are fewer, each
// placed by its saved focus and zoom, else its detected focus, under the shade, rendered on worker
// threads and then written and set (WallpaperFiles::setScreenImages). `set` is the number
// WallpaperFiles::newSet() gave when this wallpaper was asked for. Returns false when a newer set
// superseded it; throws the first file or desktop error.
QCoro::Task<bool> setWallpapers(quint64 set, QList<WallpaperItem> items, const FocusOverrides &overrides, ArtShade shade,
                                StoredRecord originals);
