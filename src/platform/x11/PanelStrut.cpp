/*
 * Shrinks a monitor's rectangle by the edge strips that panels reserve on the X screen. Each side
 * keeps the innermost edge any strip pushes it to.
 */
#include "PanelStrut.h"

#include <algorithm>

namespace {

// The part of the monitor a strip covers; nothing for a strip of no size (or with its end
// before its start).
QRect within(const QRect &monitor, int x, int y, int width, int height)
{
    // An end before its start gives a negative size here. For example, leftStartY 100 and leftEndY
    // 50 give a height of -49, so nothing is cut.
    if (width <= 0 || height <= 0)
        return {};
    return QRect(x, y, width, height) & monitor;
}

} // namespace

QRect PanelStrut::workArea(const QRect &monitor, const QSize &root, const QList<PanelStrut> &struts)
{
    int left = monitor.x();
    int top = monitor.y();
    int endX = monitor.x() + monitor.width();
    int endY = monitor.y() + monitor.height();
    for (const PanelStrut &strut : struts) {
        // Left strips start at x 0. With a monitor at (1920,0,1920,1080), a left strut of 30
        // misses it entirely. A left strut of 1950 reaches 30 pixels in, so left becomes 1950.
        const QRect leftStrip = within(monitor, 0, strut.leftStartY, strut.left, strut.leftEndY - strut.leftStartY + 1);
        if (!leftStrip.isEmpty() && leftStrip.width() < monitor.width())
            left = std::max(left, leftStrip.x() + leftStrip.width());
        // Right strips count from the root's right edge: on a root 3840 wide, a right strut of 40
        // starts at x 3800.
        const QRect rightStrip = within(monitor, root.width() - strut.right, strut.rightStartY, strut.right,
                                        strut.rightEndY - strut.rightStartY + 1);
        if (!rightStrip.isEmpty() && rightStrip.width() < monitor.width())
            endX = std::min(endX, rightStrip.x());
        const QRect topStrip = within(monitor, strut.topStartX, 0, strut.topEndX - strut.topStartX + 1, strut.top);
        if (!topStrip.isEmpty() && topStrip.height() < monitor.height())
            top = std::max(top, topStrip.y() + topStrip.height());
        const QRect bottomStrip = within(monitor, strut.bottomStartX, root.height() - strut.bottom,
                                         strut.bottomEndX - strut.bottomStartX + 1, strut.bottom);
        if (!bottomStrip.isEmpty() && bottomStrip.height() < monitor.height())
            endY = std::min(endY, bottomStrip.y());
    }
    // If two opposite strips cross, the work area gets zero width or height rather than a negative
    // one.
    return {left, top, std::max(0, endX - left), std::max(0, endY - top)};
}
