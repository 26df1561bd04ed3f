#include "WallpaperArt.h"

#include "DetectedFocus.h"
#include "FocusFill.h"
#include "FocusOverrides.h"

#include <QPainter>

WallpaperArt::WallpaperArt(QImage image, const Painting &painting, QSizeF size, bool light)
    : m_image(std::move(image))
    , m_size(size)
    // The saved or detected focus of the picture, never the model's live one.
    , m_focus(focusOverride(painting.id).value_or(DetectedFocus::value(painting.id).value_or(QPointF(0.5, 0.5))))
    , m_zoom(zoomOverride(painting.id))
    , m_shade(ArtShade::fromSettings(true, light))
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
