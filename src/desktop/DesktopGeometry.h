#pragma once

#include <QRect>

#include <optional>

// Positions the windows of the desktop layer share, in the desktop's coordinates (y down, like
// every Qt coordinate); none until a window writes them. The floating Look window opens above
// whichever is known.
struct DesktopGeometry
{
    // The top edge of the live desktop's mark window placed last.
    std::optional<int> markTop;
    // The top edge of the info bar's brand icon.
    std::optional<int> infoBarIconTop;
    // The info-bar window of the primary screen, from the latest rebuild of the overlays that made
    // one there; kept when later rebuilds make none. Every info bar places its icon's top from it.
    std::optional<QRect> mainInfoBarRect;
};
