#pragma once

#include <QImage>
#include <QSize>

#include <functional>

class QIODevice;

enum class JpegWrite { Written, NotEncoded, NotWritten };

// Paints the rows of a picture from `top` on into `band`, a Format_RGB32 image as wide as the
// picture; rows of the last band below the picture's end are not used. Called on worker
// threads, for one band at a time.
using BandPainter = std::function<void(QImage &band, int top)>;

// Encodes JPEG with libjpeg-turbo straight into a device: baseline, 4:2:0, at a quality of
// 0…100. NotEncoded when the picture cannot be a JPEG (no pixels, or too large), NotWritten when
// the device took less than it was given. Any thread.
namespace JpegEncoder {

// A picture painted band by band as it is encoded, so that no image of the whole exists: the
// next band is painted on another thread while one is encoded.
JpegWrite encode(QIODevice &device, QSize size, const BandPainter &paint, int quality);

// An image, from its own rows: grey images stay grey.
JpegWrite encode(QIODevice &device, const QImage &image, int quality);

} // namespace JpegEncoder
