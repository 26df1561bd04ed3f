#pragma once

#include "platform/ScreenArea.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where the tray panel opens. The anchor is the tray icon's rectangle when the tray reports one,
// else a point: where the tray host said it was clicked, or the pointer (trays that speak
// StatusNotifierItem report no rectangle). On the
// screen under the anchor the panel drops below the anchor when the anchor lies in the screen's
// upper half and rises above it otherwise, centred on it, and is then kept inside the screen's
// work area with a margin. Pure.
namespace PanelPlacement {

constexpr int margin = 8;

QPoint topLeft(const QRect &iconGeometry, QPoint point, const QList<ScreenArea> &screens, QSize panel);

} // namespace PanelPlacement
