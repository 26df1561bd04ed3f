#pragma once

#include <QPainterPath>
#include <QRectF>

// The speech bubble behind the main view's Look panel: a rounded body with an arrow on its right
// pointing at the Look button. The arrow is 18 tall, its tip on the right edge at `arrowY` (in the
// same coordinates as the rectangle), its base 1 inside the body's right edge.
namespace CalloutShape {

QPainterPath path(const QRectF &rect, qreal arrowY, qreal radius, qreal tail);

} // namespace CalloutShape
