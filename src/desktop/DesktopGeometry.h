#pragma once

#include <optional>

// Positions the windows of the desktop layer share, in the desktop's coordinates (y down, like
// every Qt coordinate); none until a window writes them.
struct DesktopGeometry
{
    // The top edge of the live desktop's mark window placed last: the floating Look window opened
    // from the live desktop stands above it.
    std::optional<int> markTop;
};
