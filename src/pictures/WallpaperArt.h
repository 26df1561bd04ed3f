#pragma once

#include "pictures/ArtShade.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>

// The composed wallpaper picture: the styled picture filled around its focus with its zoom, under
// the shade of the main window. Painted on any thread (WallpaperRaster).
class WallpaperArt
{
public:
    // `size` is the screen's size in device-independent pixels.
    WallpaperArt(QImage image, QPointF focus, double zoom, QSizeF size, ArtShade shade);

    // An image of size × scale pixels, with `scale` as its device pixel ratio.
    QImage render(qreal scale) const;

    const QImage &image() const { return m_image; }
    QPointF focus() const { return m_focus; }
    double zoom() const { return m_zoom; }
    QSizeF size() const { return m_size; }
    const ArtShade &shade() const { return m_shade; }

private:
    QImage m_image;
    QSizeF m_size;
    QPointF m_focus;
    double m_zoom;
    ArtShade m_shade;
};
