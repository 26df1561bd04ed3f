#include "JpegFile.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSaveFile>

JpegWrite writeJpegFile(const QImage &image, const QString &path, int quality)
{
    QByteArray data;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality);
        if (image.isNull() || !writer.write(image))
            return JpegWrite::NotEncoded;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return JpegWrite::NotWritten;
    return JpegWrite::Written;
}
