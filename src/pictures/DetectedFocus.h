#pragma once

#include <QPointF>
#include <QtGlobal>

#include <optional>

// The focus points found by face detection, per picture id, for the life of the process. Detection
// tasks write it from worker threads and the wallpaper rendering reads it: every access is locked.
namespace DetectedFocus {

std::optional<QPointF> value(qint64 id);
void insert(qint64 id, QPointF focus);
// Forgets every point, as at the start of the process.
void clear();

} // namespace DetectedFocus
