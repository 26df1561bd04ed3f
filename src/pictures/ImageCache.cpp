#include "ImageCache.h"

#include "pictures/JpegFile.h"
#include "pictures/PictureEnd.h"

#include "platform/Http.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <QtConcurrentRun>

#include <chrono>
#include <optional>

namespace {

constexpr int longestSide = 3200;
constexpr int jpegQuality = 90;
constexpr std::chrono::seconds downloadTimeout{60};
constexpr std::chrono::minutes downloadDeadline{5};
// No picture of the catalogs comes near this; a larger answer is not a picture we want.
constexpr qint64 largestDownload = 64 * 1024 * 1024;
// The museums serve JPEG, now and then PNG.
const QList<QByteArray> catalogFormats{QByteArrayLiteral("jpeg"), QByteArrayLiteral("png")};
// Enough to decode 8192 by 8192 pixels of 4 bytes; a JPEG is decoded already reduced. A header that
// claims more is refused by the reader instead of taking the memory.
constexpr int readerAllocationLimitMB = 256;
// 16384 by 16384 pixels: a 200-megapixel phone photo still reads. The decoders' own work memory is
// not under the limit above: a progressive JPEG of a few hundred bytes that claims 28000 by 31000
// pixels took 2.5 GB and a minute to fail.
constexpr qint64 largestPicturePixels = qint64(1) << 28;

// The first image of the source, upright, reduced to the longest side allowed; a smaller one keeps
// its size. The reader scales while decoding where the format allows it.
QImage readReduced(QImageReader &reader)
{
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && std::max(size.width(), size.height()) > longestSide)
        reader.setScaledSize(size.scaled(longestSide, longestSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (!image.isNull() && std::max(image.width(), image.height()) > longestSide)
        image = image.scaled(longestSide, longestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage readCached(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return decodePicture(file, {QByteArrayLiteral("jpeg")});
}

QImage reduceAndCache(const QByteArray &body, const QString &cachePath)
{
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    // An answer without a declared length that is cut short arrives as if whole.
    if (!reachesItsEnd(buffer))
        return {};
    const QImage image = decodePicture(buffer, catalogFormats);
    // Replaced in one step, so two loads of the same work leave one complete file.
    if (!image.isNull())
        writeJpegFile(image, cachePath, jpegQuality);
    return image;
}

QCoro::Task<std::optional<HttpResponse>> download(QUrl url)
{
    // Named, not braced inside the co_await (see Http::Options).
    const Http::Options options{.timeout = downloadTimeout, .maxBodySize = largestDownload, .deadline = downloadDeadline};
    try {
        const HttpResponse response = co_await Http::get(url, options);
        co_return response;
    } catch (const NetworkError &) {
        co_return std::nullopt;
    }
}

QImage readPhotoFile(const QUrl &url)
{
    if (!url.isLocalFile())
        return {};
    QFile file(url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A photo cut short, or still being copied in, would show grey where its end is missing.
    if (!reachesItsEnd(file))
        return {};
    return decodePicture(file, photoFormats());
}

QCoro::Task<QImage> awaitPhoto(QUrl url)
{
    const QImage image = co_await readPhoto(url);
    co_return image;
}

QString cachePathOf(const Painting &painting)
{
    return paintingsCacheFolder() + u'/' + QString::number(painting.id) + QStringLiteral(".jpg");
}

// The body of a download; none for a failure or an error page, even when that happens to be an
// image.
QCoro::Task<std::optional<QByteArray>> downloadPicture(QUrl url)
{
    const std::optional<HttpResponse> response = co_await download(url);
    if (!response || response->status < 200 || response->status > 299)
        co_return std::nullopt;
    co_return response->body;
}

QCoro::Task<QImage> loadCatalogWork(Painting painting)
{
    const QString cachePath = cachePathOf(painting);
    const QImage cached = co_await QtConcurrent::run(readCached, cachePath);
    if (!cached.isNull())
        co_return cached;

    const std::optional<QByteArray> body = co_await downloadPicture(painting.url);
    if (!body)
        co_return QImage();
    const QImage image = co_await QtConcurrent::run(reduceAndCache, *body, cachePath);
    co_return image;
}

} // namespace

QFuture<QImage> readPhoto(const QUrl &url)
{
    return QtConcurrent::run(readPhotoFile, url);
}

QCoro::Task<> cacheImage(Painting painting)
{
    if (painting.isPhoto)
        co_return;
    const QString cachePath = cachePathOf(painting);
    if (QFileInfo::exists(cachePath))
        co_return;
    const std::optional<QByteArray> body = co_await downloadPicture(painting.url);
    if (!body)
        co_return;
    // The reduced pixels die on the worker that made them.
    auto store = [body = *body, cachePath] { reduceAndCache(body, cachePath); };
    co_await QtConcurrent::run(store);
}

const QList<QByteArray> &photoFormats()
{
    static const QList<QByteArray> formats = [] {
        const QList<QByteArray> installed = QImageReader::supportedImageFormats();
        QList<QByteArray> usable;
        for (const char *format : {"jpg", "jpeg", "png", "heic", "tif", "tiff"}) {
            if (installed.contains(format))
                usable.append(format);
        }
        return usable;
    }();
    return formats;
}

void limitImageReaders()
{
    QImageReader::setAllocationLimit(readerAllocationLimitMB);
}

QImage decodePicture(QIODevice &device, const QList<QByteArray> &formats)
{
    static const bool limited = [] {
        limitImageReaders();
        return true;
    }();
    Q_UNUSED(limited)
    try {
        // Each allowed format in turn, never a guess from the content: other readers take bytes
        // that merely look like their format and may ask for gigabytes.
        for (const QByteArray &format : formats) {
            if (!device.seek(0))
                return {};
            QImageReader reader(&device, format);
            reader.setAutoDetectImageFormat(false);
            if (!reader.canRead())
                continue;
            const QSize size = reader.size();
            if (size.isValid() && qint64(size.width()) * size.height() > largestPicturePixels)
                return {};
            return readReduced(reader);
        }
    } catch (const std::exception &) {
        // Memory that a damaged picture asks for and cannot be had.
    }
    return {};
}

QString paintingsCacheFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Pelmora/Paintings");
    QDir().mkpath(folder);
    return folder;
}

QCoro::Task<QImage> loadImage(Painting painting)
{
    return painting.isPhoto ? awaitPhoto(painting.url) : loadCatalogWork(painting);
}
