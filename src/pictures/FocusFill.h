#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

// Fills a frame with a picture around a focus point (unit coordinates of the picture, origin top
// left), enlarged by a zoom of at least 1. The frame is always covered; the rest of the picture is
// cropped away.
namespace FocusFill {

// Where the picture goes, relative to the frame's top-left corner: the focus lands in the middle of
// the frame where the picture allows it, and the picture is pushed no further than its own edge. A
// zoom below 1 counts as 1. Empty when the picture or the frame has no area.
QRectF layout(QSizeF frame, QSizeF picture, QPointF focus, double zoom);

// Draws the picture laid out in `frame`, smoothly scaled. Nothing is clipped: a painter on an
// image of the frame's size simply ends at its edge.
void paint(QPainter &painter, const QRectF &frame, const QImage &image, QPointF focus, double zoom);

} // namespace FocusFill
