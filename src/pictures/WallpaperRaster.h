#pragma once

#include "pictures/FrameShade.h"
#include "pictures/WallpaperArt.h"

#include <QImage>
#include <QPoint>
#include <QSizeF>

// The composed wallpaper laid out over a frame of device pixels, ready to be painted into any
// part of an image: band by band while it is encoded, or into its place on a picture spanning
// all screens. The picture is filled around its focus (FocusFill) and shaded in one pass
// (FrameShade). Made on the thread that paints it.
class WallpaperRaster
{
public:
    WallpaperRaster(const WallpaperArt &art, QSizeF frame);

    // The frame's size in whole pixels.
    QSize pixels() const { return m_pixels; }

    // Paints the part of the frame inside `image` (Format_RGB32), with the frame's top-left
    // corner at `origin` in the image; nothing outside the frame changes.
    void paint(QImage &image, QPoint origin) const;

private:
    QImage m_image;
    QPointF m_focus;
    double m_zoom;
    QSizeF m_frame;
    QSize m_pixels;
    FrameShade m_shade;
};
