#pragma once

#include <QEvent>

class QWidget;

// The opacity at which a widget of a translucent layer draws itself: the product of the opacities
// set on it and on its ancestors. Painters apply it to their QPainter, so a layer dims as one
// without graphics effects, which render off screen and cannot nest.
namespace LayerOpacity {

qreal of(const QWidget *widget);
// Sets the widget's own factor, repaints it and tells it and its descendants (changeType()).
void set(QWidget *widget, qreal opacity);
// Sent to a widget whose factor changed and to its descendants, for those that keep colours.
QEvent::Type changeType();

} // namespace LayerOpacity
