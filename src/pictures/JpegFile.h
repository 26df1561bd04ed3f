#pragma once

#include "pictures/JpegEncoder.h"

#include <QImage>
#include <QString>

// Encodes a picture as JPEG and replaces the file in one step, so a reader never sees half a
// file: NotEncoded or NotWritten leave the file as it was. Any thread.
JpegWrite writeJpegFile(const QImage &image, const QString &path, int quality);
// The picture painted band by band as it is encoded (JpegEncoder).
JpegWrite writeJpegFile(QSize size, const BandPainter &paint, const QString &path, int quality);
