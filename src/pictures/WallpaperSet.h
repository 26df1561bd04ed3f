#pragma once

#include "pictures/Painting.h"
#include "pictures/StoredRecord.h"
#include "pictures/ArtShade.h"
#include "pictures/SetCounter.h"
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

// Puts the items on the screens, remembering the user's own pictures in `originals`: screen i shows items[i], or items[0] where there are fewer, each
// placed by its saved focus and zoom, else its detected focus, under the shade, composed at the
// screen's size and pixel density while it is written on a worker, then set
// (WallpaperFiles::setScreenImages). The items' images are let go on the workers. `superseded` is
// the set's check, taken when this wallpaper was asked for. Returns false when a newer set
// superseded it; throws the first file or desktop error.
QCoro::Task<bool> setWallpapers(Superseded superseded, QList<WallpaperItem> items, const FocusOverrides &overrides, ArtShade shade,
                                StoredRecord originals);
