// A picture: a downloaded catalog work, a cached file or one of the user's photos.

#include "FuzzTarget.h"

#include "pictures/ImageCache.h"
#include "pictures/PictureEnd.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = fuzzInput(data, size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The walk to the picture's end and the decoding each see every input, though the program
    // decodes only what reaches its end.
    reachesItsEnd(buffer);
    const QImage image = decodePicture(buffer, photoFormats());
    fuzzCheck(std::max(image.width(), image.height()) <= 3200, "a picture is at most 3200 pixels long");
    return 0;
}
