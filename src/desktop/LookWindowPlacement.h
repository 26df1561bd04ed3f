#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>


// Where the floating Look window opens: near the lower-left corner of the screen's visible
// frame, above the info bar's icon (`bar`) or the live desktop's mark, whose top is `anchorTop`
// when known, at a height that clears what the view mode shows there (0 Complete, 1 Simple,
// 2 Wallpaper). Distances are measured upwards to the window's lower edge.
namespace LookWindowPlacement {

QPoint topLeft(const QRect &visibleFrame, QSize windowSize, bool bar, int viewMode, std::optional<int> anchorTop);

} // namespace LookWindowPlacement
