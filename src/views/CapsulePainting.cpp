/*
 * Draws capsule backgrounds and rims for controls over the picture. On the light look the capsule
 * is a white fill. On the dark look the backdrop's dark material goes down first, then a white
 * wash. Raised only makes the fill more opaque.
 */
#include "CapsulePainting.h"

#include "ViewBackdrop.h"
#include "display/Colors.h"

#include <QPainter>

#include <algorithm>

namespace CapsulePainting {

namespace {

constexpr qreal rimWidth = 1.5;
constexpr qreal rimOpacity = 0.55;

} // namespace

QPainterPath capsule(const QRectF &rect)
{
    // A radius of half the shorter side makes both ends full semicircles.
    const qreal radius = std::min(rect.width(), rect.height()) / 2;
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QColor foreground(bool light)
{
    return light ? navyText() : QColor(Qt::white);
}

void paintDarkMaterial(QPainter &painter, const QWidget *on, const QPainterPath &shape)
{
    // The backdrop found for the widget paints the material when there is one; otherwise a flat
    // dark translucent fill stands in.
    if (const ViewBackdrop *backdrop = ViewBackdrop::of(on)) {
        backdrop->paintMaterial(painter, on, shape, ViewBackdrop::Scheme::Dark);
        return;
    }
    painter.fillPath(shape, QColor::fromRgbF(0.07f, 0.08f, 0.1f, 0.38f));
}

void paintBackground(QPainter &painter, const QWidget *on, const QRectF &rect, bool light, bool raised)
{
    const QPainterPath shape = capsule(rect);
    if (light) {
        painter.fillPath(shape, withOpacity(Qt::white, raised ? 1.0 : 0.92));
        return;
    }
    paintDarkMaterial(painter, on, shape);
    painter.fillPath(shape, withOpacity(Qt::white, raised ? 0.22 : 0.14));
}

void paintRim(QPainter &painter, const QRectF &rect, bool light)
{
    const QColor colour = light ? accentBlue() : QColor(Qt::white);
    // A pen is centred on its path, so insetting by half its width keeps the whole line inside
    // rect.
    const qreal inset = rimWidth / 2;
    // save and restore keep the brush and pen from carrying over to the label painted after.
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(withOpacity(colour, rimOpacity), rimWidth));
    painter.drawPath(capsule(rect.adjusted(inset, inset, -inset, -inset)));
    painter.restore();
}

} // namespace CapsulePainting
