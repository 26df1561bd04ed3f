#pragma once

#include <QImage>
#include <QString>

enum class JpegWrite { Written, NotEncoded, NotWritten };

// Encodes the image as JPEG and replaces the file in one step, so a reader never sees half a file.
// Any thread.
JpegWrite writeJpegFile(const QImage &image, const QString &path, int quality);
