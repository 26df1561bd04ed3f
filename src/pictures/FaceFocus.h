#pragma once

#include <QCoroTask>
#include <QImage>
#include <QPointF>

// The point of a picture to keep in view (unit coordinates, origin top left): just above the middle
// of its main faces, or the centre when it has none. The detection runs on a worker thread; call
// from the main thread.
QCoro::Task<QPointF> faceFocus(QImage image);

// The detected focus of the picture with this id: found once per process and kept in DetectedFocus.
QCoro::Task<QPointF> focusPoint(QImage image, qint64 id);
