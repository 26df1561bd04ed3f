#pragma once

#include "FaceDetector.h"

#include <QString>

// Faces through OpenCV's Haar frontal-face cascade. A cascade file that cannot be loaded finds no
// faces. Each detection loads the cascade anew (about 15 ms on its worker thread): a loaded cascade
// keeps the buffers of its last image, some 20 MB for a picture, for as long as it lives.
class HaarFaceDetector : public FaceDetector
{
public:
    explicit HaarFaceDetector(const QString &cascadePath = defaultCascadePath());

    QList<DetectedFace> detect(const QImage &image) override;

    static QString defaultCascadePath();

private:
    QString m_cascadePath;
};
