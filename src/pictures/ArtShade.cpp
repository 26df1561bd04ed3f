/*
 * Draws the shade's layers onto a painter, back to front: a flat black tint, then the radial
 * vignette, then, only when textBands is set, the vertical bands. Each layer fills the whole
 * frame, and the painter's state is saved first and restored afterwards. Every opacity passes
 * through unit(), so stored strengths outside 0…1 are clamped rather than rejected.
 */
#include "ArtShade.h"

#include <QPainter>

#include <algorithm>

namespace {

double unit(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

QColor withOpacity(QColor colour, double opacity)
{
    colour.setAlphaF(float(unit(opacity)));
    return colour;
}

} // namespace

void ArtShade::paint(QPainter &painter, const QRectF &frame) const
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.fillRect(frame, tint());
    painter.fillRect(frame, vignette());
    if (textBands)
        painter.fillRect(frame, bands());
    painter.restore();
}

QColor ArtShade::tint() const
{
    return withOpacity(Qt::black, overall);
}

QRadialGradient ArtShade::vignette() const
{
    // In the frame's own unit square the circle becomes an ellipse of the frame's proportions: a
    // radius of 0.5 reaches the middle of each edge, 0.72 lies beyond the corners.
    QRadialGradient vignette(QPointF(0.5, 0.5), 0.72);
    vignette.setCoordinateMode(QGradient::ObjectMode);
    // The clear centre shrinks as edges grows. For example, edges 0.35 puts this stop at 0.3625,
    // edges 1 puts it at 0.2, and from 1.8 upwards it clamps to 0.
    vignette.setColorAt(unit(0.45 - 0.25 * edges), withOpacity(Qt::black, 0));
    vignette.setColorAt(1, withOpacity(Qt::black, std::min(edges, 0.95)));
    return vignette;
}

QLinearGradient ArtShade::bands() const
{
    const QColor band = light ? Qt::white : Qt::black;
    // Both band opacities are factors on text. At text 1, the dark look gives 0.55 at the top and
    // 0.75 at the bottom, with the height between 0.38 and 0.55 left clear.
    const double top = light ? 0.5 : 0.55;
    const double bottom = light ? 0.6 : 0.75;
    QLinearGradient bands(QPointF(0, 0), QPointF(0, 1));
    bands.setCoordinateMode(QGradient::ObjectMode);
    bands.setColorAt(0, withOpacity(band, text * top));
    bands.setColorAt(0.38, withOpacity(band, 0));
    bands.setColorAt(0.55, withOpacity(band, 0));
    bands.setColorAt(1, withOpacity(band, std::min(text * bottom, 0.95)));
    return bands;
}
