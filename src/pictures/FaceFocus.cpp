/*
 * Finds where to centre a picture from face detection. The detector runs on a thread-pool thread,
 * and its confident faces are reduced to one point. focusPoint first looks the id up in
 * DetectedFocus and skips detection when a point is already stored.
 */
#include "FaceFocus.h"

#include "DetectedFocus.h"
#include "platform/FaceDetector.h"
#include "platform/Platform.h"

#include <QCoroFuture>
#include <QtConcurrentRun>

#include <algorithm>
#include <optional>

namespace {

QPointF focusOfFaces(const QList<DetectedFace> &detected)
{
    QList<QRectF> faces;
    for (const DetectedFace &face : detected)
        if (face.confidence > 0.5)
            faces.append(face.box);
    if (faces.isEmpty())
        return {0.5, 0.5};

    // Faces much smaller than the largest are bystanders; the rest are framed together.
    double widest = 0;
    for (const QRectF &face : faces)
        widest = std::max(widest, face.width());
    std::optional<QRectF> group;
    for (const QRectF &face : faces)
        if (face.width() >= widest / 2)
            group = group ? group->united(face) : face;
    const QRectF main = *group;

    // A fifth of the group's height above its middle, where the eyes are.
    const double y = main.center().y() - 0.2 * main.height();
    return {main.center().x(), std::clamp(y, 0.0, 1.0)};
}

QPointF detectFocus(FaceDetector *detector, const QImage &image)
{
    return focusOfFaces(detector->detect(image));
}

} // namespace

QCoro::Task<QPointF> faceFocus(QImage image)
{
    QFuture<QPointF> detection = QtConcurrent::run(detectFocus, &Platform::faceDetector(), image);
    const QPointF focus = co_await detection;
    co_return focus;
}

QCoro::Task<QPointF> focusPoint(QImage image, qint64 id)
{
    const std::optional<QPointF> known = DetectedFocus::value(id);
    if (known)
        co_return *known;
    const QPointF found = co_await faceFocus(image);
    DetectedFocus::insert(id, found);
    co_return found;
}
