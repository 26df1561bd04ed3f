#pragma once

#include "OverlayPlan.h"

#include <QList>

// The screens present, in the system's order, each with its frame and the work area the window
// system reports (Qt's own is the whole screen as soon as there are two).
namespace LayerScreens {

QList<OverlayPlan::Screen> current();

} // namespace LayerScreens
