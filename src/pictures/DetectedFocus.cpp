/*
 * Keeps one process-wide table of focus points keyed by picture id. Each function holds the single
 * mutex for its whole body, and value returns the point by value.
 */
#include "DetectedFocus.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace DetectedFocus {

namespace {

QMutex g_mutex;
QHash<qint64, QPointF> g_points;

} // namespace

std::optional<QPointF> value(qint64 id)
{
    QMutexLocker lock(&g_mutex);
    const auto found = g_points.constFind(id);
    if (found == g_points.constEnd())
        return std::nullopt;
    return *found;
}

void insert(qint64 id, QPointF focus)
{
    QMutexLocker lock(&g_mutex);
    g_points.insert(id, focus);
}

void clear()
{
    QMutexLocker lock(&g_mutex);
    g_points.clear();
}

} // namespace DetectedFocus
