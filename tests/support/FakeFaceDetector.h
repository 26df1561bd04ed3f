#pragma once

#include "platform/FaceDetector.h"

#include <QSemaphore>

#include <atomic>
#include <functional>

// Scripted faces: the same for every picture, or found by a function of the picture. With a gate,
// each detection waits for one release of it, so that a test decides when a result arrives.
class FakeFaceDetector : public FaceDetector
{
public:
    QList<DetectedFace> detect(const QImage &image) override
    {
        if (gate)
            gate->acquire();
        ++detections;
        return facesIn ? facesIn(image) : faces;
    }

    QList<DetectedFace> faces;
    // Called on worker threads.
    std::function<QList<DetectedFace>(const QImage &)> facesIn;
    QSemaphore *gate = nullptr;
    std::atomic<int> detections = 0;
};
