/*
 * Keeps the composition's inputs; render makes a canvas that WallpaperRaster sizes for size times
 * scale, has WallpaperRaster paint it, and marks the scale as its device pixel ratio.
 */
#include "WallpaperArt.h"

#include "pictures/WallpaperRaster.h"

WallpaperArt::WallpaperArt(QImage image, QPointF focus, double zoom, QSizeF size, ArtShade shade)
    : m_image(std::move(image))
    , m_size(size)
    , m_focus(focus)
    , m_zoom(zoom)
    , m_shade(shade)
{
}

QImage WallpaperArt::render(qreal scale) const
{
    const WallpaperRaster raster(*this, m_size * scale);
    QImage canvas(raster.pixels(), QImage::Format_RGB32);
    if (canvas.isNull())
        return canvas;
    raster.paint(canvas, QPoint(0, 0));
    canvas.setDevicePixelRatio(scale);
    return canvas;
}
