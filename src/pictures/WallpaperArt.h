#pragma once

#include "pictures/ArtShade.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>

// The composed wallpaper picture: the styled picture filled around its focus with its zoom, under
// the shade of the main window. Rendered on any thread.
class WallpaperArt
{
public:
    // `size` is the screen's size in device-independent pixels.
    WallpaperArt(QImage image, QPointF focus, double zoom, QSizeF size, ArtShade shade);

    // An image of size × scale pixels, with `scale` as its device pixel ratio.
    QImage render(qreal scale) const;

private:
    QImage m_image;
    QSizeF m_size;
    QPointF m_focus;
    double m_zoom;
    ArtShade m_shade;
};
