#pragma once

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
};
