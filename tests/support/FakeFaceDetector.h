#pragma once

#include "platform/FaceDetector.h"

#include <QSemaphore>

#include <atomic>

// Scripted faces. With a gate, each detection waits for one release of it, so that a test decides
// when a result arrives.
class FakeFaceDetector : public FaceDetector
{
public:
    QList<DetectedFace> detect(const QImage &) override
    {
        if (gate)
            gate->acquire();
        ++detections;
        return faces;
    }

    QList<DetectedFace> faces;
    QSemaphore *gate = nullptr;
    std::atomic<int> detections = 0;
};
