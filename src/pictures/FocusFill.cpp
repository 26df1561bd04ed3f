/*
 * Places a picture to cover a frame with its focus as near the frame's middle as its edges allow,
 * then draws it there through layout.
 */
#include "FocusFill.h"

#include <QPainter>

#include <algorithm>

namespace FocusFill {

QRectF layout(QSizeF frame, QSizeF picture, QPointF focus, double zoom)
{
    if (frame.isEmpty() || picture.isEmpty())
        return {};
    const double w = frame.width();
    const double h = frame.height();
    const double fill = std::max(w / picture.width(), h / picture.height());
    const double scale = fill * (zoom >= 1 ? zoom : 1.0);
    const double dw = scale * picture.width();
    const double dh = scale * picture.height();
    // Clamped between w − dw and 0 so no gap opens: a 100×100 frame, a 200×100 picture and focus x
    // 0.9 give dw 200 and 50 − 180 = −130, raised to −100, so the right edge sits flush.
    const double x = std::min(std::max(w - dw, w / 2 - focus.x() * dw), 0.0);
    const double y = std::min(std::max(h - dh, h / 2 - focus.y() * dh), 0.0);
    return {x, y, dw, dh};
}

void paint(QPainter &painter, const QRectF &frame, const QImage &image, QPointF focus, double zoom)
{
    // Laid out by its size in pixels, whatever its device pixel ratio.
    const QRectF placed = layout(frame.size(), QSizeF(image.size()), focus, zoom);
    if (placed.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(placed.translated(frame.topLeft()), image);
    painter.restore();
}

} // namespace FocusFill
