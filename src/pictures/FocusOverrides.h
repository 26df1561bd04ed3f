#pragma once

#include <QPointF>
#include <QtGlobal>

#include <optional>

// The focus and zoom the user chose per picture, kept in the setting "focusOverrides": JSON text of
// an object from the picture's id in decimal to [x, y, zoom] ([x, y] is read too). Main thread.

// The saved focus of a picture; none when the entry is missing, too short, not a list of numbers,
// or when x or y is not finite.
std::optional<QPointF> focusOverride(qint64 id);
// The saved zoom of a picture; 1 when there is none or it is not finite.
double zoomOverride(qint64 id);

void saveFocusOverride(qint64 id, QPointF focus, double zoom);
void removeFocusOverride(qint64 id);
