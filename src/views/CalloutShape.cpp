/*
 * Builds the bubble outline as the union of a rounded body, narrowed by the tail width, and a
 * triangular arrow reaching the rectangle's right edge.
 */
#include "CalloutShape.h"

namespace CalloutShape {

QPainterPath path(const QRectF &rect, qreal arrowY, qreal radius, qreal tail)
{
    const qreal bodyRight = rect.left() + rect.width() - tail;
    QPainterPath body;
    body.addRoundedRect(QRectF(rect.left(), rect.top(), rect.width() - tail, rect.height()), radius, radius);

    QPainterPath arrow;
    // The arrow's base overlaps the body by 1, so the union leaves no seam between them.
    arrow.moveTo(bodyRight - 1, arrowY - 9);
    arrow.lineTo(rect.right(), arrowY);
    arrow.lineTo(bodyRight - 1, arrowY + 9);
    arrow.closeSubpath();

    QPainterPath shape = body.united(arrow);
    shape.setFillRule(Qt::WindingFill);
    return shape;
}

} // namespace CalloutShape
