#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

// The capsule shapes under the main view's buttons and switches, drawn over the picture. "Light"
// is the picture's light text look: a near-white capsule; otherwise a dark translucent one.
namespace CapsulePainting {

QPainterPath capsule(const QRectF &rect);
// The text and icon colour on the capsule: navy on the light look, white otherwise.
QColor foreground(bool light);
// White at 0.92 on the light look (1.0 raised); otherwise the dark translucent material under
// white at 0.14 (0.22 raised). Raised is the hovered Look button. `on` is the widget painted.
void paintBackground(QPainter &painter, const QWidget *on, const QRectF &rect, bool light, bool raised = false);
// The dark translucent material alone: inside the main view its blurred picture under the tint,
// elsewhere what a blurred dark backdrop would give over the picture.
void paintDarkMaterial(QPainter &painter, const QWidget *on, const QPainterPath &shape);
// A line 1.5 wide inside the capsule's edge: accent blue at 0.55 on the light look, white at 0.55
// otherwise.
void paintRim(QPainter &painter, const QRectF &rect, bool light);

} // namespace CapsulePainting
