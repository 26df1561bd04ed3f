#pragma once

#include <QFuture>
#include <QImage>
#include <QList>
#include <QMap>
#include <QRect>

class LayerWindow;

// Our wallpaper's own pixels under a window of the desktop layer, for when no compositor blends
// a translucent window with what lies beneath: painted first, they make the window look blended.
// The overlays show only while our picture is the wallpaper, so what a screen shows is the
// newest set's file for it.
namespace WallpaperGround {

// The part of the wallpaper under `area` (logical desktop pixels) on screen `index` of `frames`
// (the screens in the wallpaper's order), at `scale` device pixels a logical pixel, read from
// `files` (WallpaperFiles::newestSet()); a null image when no file is there for it.
QImage read(const QMap<int, QString> &files, const QList<QRect> &frames, int index, const QRect &area, qreal scale);

// Reads on a worker the wallpaper under the window on the screen with that frame and makes it
// the window's ground once read; the window keeps its own ground when there is none. A read for
// the window still under way is dropped.
void lay(LayerWindow &window, const QRect &screenFrame);

} // namespace WallpaperGround
