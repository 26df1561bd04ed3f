#include "ScreenArea.h"

namespace {

// The coordinates just past a rectangle's far edges; QRect::right() and bottom() are one less.
int endX(const QRect &r) { return r.x() + r.width(); }
int endY(const QRect &r) { return r.y() + r.height(); }

// Narrower strips are what a panel that hides itself leaves reserved.
constexpr int hiddenPanelStrip = 8;

} // namespace

int ScreenArea::leftStrip() const { return workArea.x() - frame.x(); }

int ScreenArea::rightStrip() const { return endX(frame) - endX(workArea); }

int ScreenArea::bottomStrip() const { return endY(frame) - endY(workArea); }

ScreenArea::Edge ScreenArea::panelEdge() const
{
    if (leftStrip() > hiddenPanelStrip)
        return Edge::Left;
    if (rightStrip() > hiddenPanelStrip)
        return Edge::Right;
    if (bottomStrip() > hiddenPanelStrip)
        return Edge::Bottom;
    return Edge::None;
}

QRect ScreenArea::fromBottom(const QRect &area, int right, int up, QSize size)
{
    return {area.x() + right, endY(area) - up - size.height(), size.width(), size.height()};
}
