/*
 * Both writeJpegFile overloads reject an empty picture before any file is opened. They then hand
 * their encoder to writeAtomically, which streams into a QSaveFile and commits only when the
 * outcome is Written.
 */
#include "JpegFile.h"

#include <QSaveFile>

namespace {

// Encoding streams into a file beside the old one, which replaces it only once all went well.
template<typename Encode>
JpegWrite writeAtomically(const QString &path, Encode encode)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return JpegWrite::NotWritten;
    const JpegWrite encoded = encode(file);
    if (encoded != JpegWrite::Written) {
        // Discarding the temporary file keeps the old file, and the encoder's own outcome is
        // passed on.
        file.cancelWriting();
        return encoded;
    }
    // A complete encoding still becomes NotWritten when moving the file into place fails.
    return file.commit() ? JpegWrite::Written : JpegWrite::NotWritten;
}

} // namespace

JpegWrite writeJpegFile(const QImage &image, const QString &path, int quality)
{
    if (image.isNull())
        return JpegWrite::NotEncoded;
    return writeAtomically(path, [&](QIODevice &file) { return JpegEncoder::encode(file, image, quality); });
}

JpegWrite writeJpegFile(QSize size, const BandPainter &paint, const QString &path, int quality)
{
    if (size.isEmpty())
        return JpegWrite::NotEncoded;
    return writeAtomically(path, [&](QIODevice &file) { return JpegEncoder::encode(file, size, paint, quality); });
}
