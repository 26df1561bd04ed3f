#pragma once

#include "FaceDetector.h"

#include <QMutex>
#include <QString>

#include <memory>

namespace cv {
class CascadeClassifier;
}

// Faces through OpenCV's Haar frontal-face cascade. A cascade file that cannot be loaded finds no
// faces.
class HaarFaceDetector : public FaceDetector
{
public:
    explicit HaarFaceDetector(const QString &cascadePath = defaultCascadePath());
    ~HaarFaceDetector() override;

    QList<DetectedFace> detect(const QImage &image) override;

    static QString defaultCascadePath();

private:
    QString m_cascadePath;
    // The cascade keeps working buffers of its own: one detection at a time.
    QMutex m_mutex;
    std::unique_ptr<cv::CascadeClassifier> m_cascade;
    bool m_loaded = false;
};
