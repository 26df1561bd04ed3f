#include "LookWindowPlacement.h"

namespace LookWindowPlacement {

namespace {

constexpr int gapAboveTop = 32;

// The one turn from "lower edge at y, counted upwards" to Qt's top-left corner.
QPoint fromLowerLeft(int x, int lowerEdge, QSize size)
{
    return QPoint(x, lowerEdge - size.height());
}

// The y that lies `rise` above the bottom of the visible frame.
int above(const QRect &frame, int rise)
{
    return frame.y() + frame.height() - rise;
}

} // namespace

QPoint topLeft(const QRect &visibleFrame, QSize windowSize, bool bar, int viewMode, std::optional<int> anchorTop)
{
    if (bar) {
        const int lowerEdge = anchorTop ? *anchorTop - gapAboveTop : above(visibleFrame, 178);
        return fromLowerLeft(visibleFrame.x() + 30, lowerEdge, windowSize);
    }
    const bool wallpaper = viewMode == 2;
    const int clearance = wallpaper ? 62 : viewMode == 1 ? 192 : 126;
    int lowerEdge = above(visibleFrame, clearance + 16);
    // The Wallpaper mode keeps its fixed height; the mark counts in the other modes only.
    if (!wallpaper && anchorTop)
        lowerEdge = *anchorTop - gapAboveTop;
    return fromLowerLeft(visibleFrame.x() + 48, lowerEdge, windowSize);
}

} // namespace LookWindowPlacement
