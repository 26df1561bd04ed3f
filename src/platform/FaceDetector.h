#pragma once

#include <QImage>
#include <QList>
#include <QRectF>

struct DetectedFace
{
    QRectF box;        // unit coordinates of the picture, origin top left
    double confidence; // 0…1; above 0.5 counts as a face
};

// Finds the faces in a picture. Worker threads call it, several at once.
class FaceDetector
{
public:
    virtual ~FaceDetector() = default;
    virtual QList<DetectedFace> detect(const QImage &image) = 0;
};
