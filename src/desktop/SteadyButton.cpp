/*
 * Paints a pressed button's label scaled by 0.94 about its centre, leaving the label itself to
 * `paintLabel`.
 */
#include "SteadyButton.h"

#include <QPainter>

void SteadyButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown()) {
        // A label 100×40 is drawn 94×37.6 while held, with the same centre.
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        painter.scale(pressedScale, pressedScale);
        painter.translate(-centre);
    }
    paintLabel(painter);
}
