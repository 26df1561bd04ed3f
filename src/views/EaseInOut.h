#pragma once

#include <QEasingCurve>

// The ease-in-out of the views' fades: a cubic Bézier through (0.42, 0) and (0.58, 1), slower at
// both ends than Qt's InOut curves.
QEasingCurve easeInOut();
