/*
 * Lays composed art out over a frame once, then paints any window of that frame into an image.
 */
#include "WallpaperRaster.h"

#include "pictures/FocusFill.h"

#include <QPainter>

WallpaperRaster::WallpaperRaster(const WallpaperArt &art, QSizeF frame)
    : m_image(art.image())
    , m_focus(art.focus())
    , m_zoom(art.zoom())
    , m_frame(frame)
    , m_pixels(frame.toSize())
    , m_shade(art.shade(), frame)
{
}

void WallpaperRaster::paint(QImage &image, QPoint origin) const
{
    // A 100-row band at origin y = -300 gets frame rows 300 to 399.
    const QRect area = QRect(origin, m_pixels).intersected(image.rect());
    if (area.isEmpty())
        return;
    {
        QPainter painter(&image);
        painter.setClipRect(area);
        // Black first, so whatever the fill leaves bare shows black, not old pixels.
        painter.fillRect(area, Qt::black);
        FocusFill::paint(painter, QRectF(origin, m_frame), m_image, m_focus, m_zoom);
    }
    // The painter has ended above, before the shade reaches the pixels.
    m_shade.apply(image, origin);
}
