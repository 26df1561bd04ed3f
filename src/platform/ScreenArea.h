#pragma once

#include <QRect>
#include <QSize>

// A monitor's rectangle and its work area (the part no panel reserves), both in logical desktop
// pixels with y growing downward, as Qt counts. The desktop layer measures its windows upward
// from a lower edge; fromBottom() is the one place that turns such a measure into a Qt rectangle.
struct ScreenArea
{
    // The edge the panel sits on, the one whose reserved strip the work area leaves out.
    enum class Edge { None, Left, Right, Bottom };

    QRect frame;
    QRect workArea;

    // The strips panels reserve along the frame's edges; 0 where there is none.
    int leftStrip() const;
    int rightStrip() const;
    int bottomStrip() const;

    // The panel's edge: the first of left, right and bottom whose strip is wider than 8 pixels
    // (a narrower strip is left by a panel that hides itself).
    Edge panelEdge() const;

    // The rectangle of `size` whose left edge lies `right` pixels right of `area`'s left edge and
    // whose lower edge lies `up` pixels above `area`'s lower edge.
    static QRect fromBottom(const QRect &area, int right, int up, QSize size);
};
