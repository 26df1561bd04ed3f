#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// The strips one window reserves along the edges of the X screen (its _NET_WM_STRUT_PARTIAL),
// in the root window's pixels. Each strip runs from its start to its end, both included.
struct PanelStrut
{
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int leftStartY = 0;
    int leftEndY = 0;
    int rightStartY = 0;
    int rightEndY = 0;
    int topStartX = 0;
    int topEndX = 0;
    int bottomStartX = 0;
    int bottomEndX = 0;

    // The monitor (in root pixels, on a root of size `root`) less the strips that reach into it.
    // Struts count from the X screen's edges, so a panel on an inner edge of one monitor
    // reserves a strip across its neighbour too; a strip that would take a monitor's whole
    // width (or height) is such a one and is left out for that monitor.
    static QRect workArea(const QRect &monitor, const QSize &root, const QList<PanelStrut> &struts);
};
