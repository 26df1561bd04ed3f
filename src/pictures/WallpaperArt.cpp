#include "WallpaperArt.h"

#include "FocusFill.h"

#include <QPainter>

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
    const QSize pixels = (m_size * scale).toSize();
    QImage canvas(pixels, QImage::Format_RGB32);
    if (canvas.isNull())
        return canvas;
    canvas.setDevicePixelRatio(scale);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    const QRectF frame(QPointF(0, 0), m_size);
    FocusFill::paint(painter, frame, m_image, m_focus, m_zoom);
    m_shade.paint(painter, frame);
    return canvas;
}
