#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QRadialGradient>

class QPainter;
class QRectF;

// The shade over a picture and under the weather text: an even black tint, an elliptical vignette
// that darkens the edges and, when asked for, bands that darken (or, in the light look, lighten)
// the top and the bottom where the text sits. Painting only, so the wallpaper rendering uses it off
// the main thread as well as the views.
struct ArtShade
{
    bool textBands = true;
    bool light = false;
    double overall = 0;  // "shadeOverall": opacity of the tint
    double edges = 0.35; // "shadeEdges": strength of the vignette
    double text = 1.0;   // "shadeText": factor on the bands' opacities

    // Any stored value draws: opacities and gradient stops are kept within 0…1.
    void paint(QPainter &painter, const QRectF &frame) const;

    // The three layers, back to front, each filling the frame; the gradients are laid out over
    // the frame's own unit square.
    QColor tint() const;
    QRadialGradient vignette() const;
    QLinearGradient bands() const;

    friend bool operator==(const ArtShade &, const ArtShade &) = default;
};
