/*
 * Finds the screen under the anchor's centre and places the panel centred on the anchor, below or
 * above it. It then clamps the panel into that screen's work area, less the margin.
 */
#include "PanelPlacement.h"

#include <algorithm>

namespace PanelPlacement {

namespace {

// The screen holding the point, else the one nearest to it.
const ScreenArea *screenAt(QPoint point, const QList<ScreenArea> &screens)
{
    const ScreenArea *nearest = nullptr;
    qint64 nearestDistance = 0;
    for (const ScreenArea &screen : screens) {
        if (screen.frame.contains(point))
            return &screen;
        const QRect &f = screen.frame;
        // Distance past the nearest edge on each axis, 0 within the span. qint64 keeps the squares
        // from overflowing int. On a tie, the earlier screen in the list wins.
        const qint64 dx = std::max({qint64(f.left()) - point.x(), qint64(point.x()) - f.right(), qint64(0)});
        const qint64 dy = std::max({qint64(f.top()) - point.y(), qint64(point.y()) - f.bottom(), qint64(0)});
        const qint64 distance = dx * dx + dy * dy;
        if (!nearest || distance < nearestDistance) {
            nearest = &screen;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// `start` moved into [low, high − length]; a length that does not fit keeps the low end.
int clampInto(int start, int length, int low, int high)
{
    // Example: start 100, length 300, low 8, high 200 gives max(8, min(100, −100)) = 8.
    return std::max(low, std::min(start, high - length));
}

} // namespace

QPoint topLeft(const QRect &iconGeometry, QPoint point, const QList<ScreenArea> &screens, QSize panel)
{
    // An invalid icon rectangle becomes an empty rectangle at the point, so its centre is the
    // point itself.
    const QRect anchor = iconGeometry.isValid() ? iconGeometry : QRect(point, QSize(0, 0));
    const QPoint centre(anchor.x() + anchor.width() / 2, anchor.y() + anchor.height() / 2);
    const ScreenArea *screen = screenAt(centre, screens);

    int x = centre.x() - panel.width() / 2;
    int y = anchor.y() + anchor.height();
    // With no screens, the panel goes unclamped, below the anchor.
    if (!screen)
        return QPoint(x, y);
    const QRect &frame = screen->frame;
    // A centre exactly on the midline counts as the lower half, so the panel rises above the
    // anchor.
    if (centre.y() >= frame.y() + frame.height() / 2)
        y = anchor.y() - panel.height();

    const QRect room = screen->workArea.adjusted(margin, margin, -margin, -margin);
    x = clampInto(x, panel.width(), room.x(), room.x() + room.width());
    y = clampInto(y, panel.height(), room.y(), room.y() + room.height());
    return QPoint(x, y);
}

} // namespace PanelPlacement
