#include "TestHttpServer.h"
#include "TestSupport.h"
#include "pictures/ImageCache.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

QByteArray encoded(const QImage &image, const char *format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return buffer.data();
}

QByteArray jpeg(const QImage &image)
{
    return encoded(image, "jpeg");
}

QByteArray jpegOfSize(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 60));
    return jpeg(image);
}

QByteArray pictureIn(const char *format)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 60));
    return encoded(image, format);
}

// A JPEG of noise: most of it is the scan, so a cut through it leaves a picture that decodes.
QByteArray noiseJpeg()
{
    QImage image(64, 48, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate());
    return jpeg(image);
}

// The JPEG with an application segment that holds an embedded picture's start and end markers.
QByteArray withThumbnail(const QByteArray &jpeg)
{
    static const char segment[] = "\xFF\xE1\x00\x0C"
                                  "Exif\x00\x00"
                                  "\xFF\xD8\xFF\xD9";
    return jpeg.left(2) + QByteArray(segment, sizeof segment - 1) + jpeg.mid(2);
}

// The JPEG with the size in its frame header changed: the data that follows no longer fills it.
QByteArray claimingSize(QByteArray jpeg, quint16 width, quint16 height)
{
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    qToBigEndian(height, jpeg.data() + frame + 5);
    qToBigEndian(width, jpeg.data() + frame + 7);
    return jpeg;
}

// A JPEG whose EXIF orientation asks viewers to turn it 90° clockwise.
QByteArray turnedClockwise(const QByteArray &jpeg)
{
    static const char exif[] = "\xFF\xE1\x00\x22"
                               "Exif\x00\x00"
                               "MM\x00\x2A\x00\x00\x00\x08"
                               "\x00\x01"
                               "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                               "\x00\x00\x00\x00";
    return jpeg.left(2) + QByteArray(exif, sizeof exif - 1) + jpeg.mid(2);
}

QString cacheFile(qint64 id)
{
    return paintingsCacheFolder() + QStringLiteral("/%1.jpg").arg(id);
}

QSize storedSize(qint64 id)
{
    return QImageReader(cacheFile(id)).size();
}

} // namespace

class TestImageCache : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHttpServer> m_server;

    Painting work(qint64 id)
    {
        Painting p;
        p.id = id;
        p.title = QStringLiteral("Work %1").arg(id);
        p.url = m_server->baseUrl().resolved(QUrl(QStringLiteral("/art/%1.jpg").arg(id)));
        return p;
    }

    int requestsFor(qint64 id) const
    {
        return int(m_server->requests(QStringLiteral("/art/%1.jpg").arg(id)).size());
    }

private Q_SLOTS:
    void init()
    {
        installFakes();
        m_server = std::make_unique<TestHttpServer>();
    }

    void cacheFolderIsMade()
    {
        const QString folder = paintingsCacheFolder();
        QCOMPARE(folder, qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Pelmora/Paintings"));
        QVERIFY(QDir(folder).exists());
    }

    void cachedWorkSendsNoRequest()
    {
        QFile file(cacheFile(1));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(jpegOfSize({120, 80}));
        file.close();
        m_server->reply(QStringLiteral("/art/1.jpg"), {200, "image/jpeg", jpegOfSize({800, 600})});

        const QImage image = finish(loadImage(work(1)));
        QCOMPARE(image.size(), QSize(120, 80));
        QCOMPARE(requestsFor(1), 0);
    }

    // Downloads are reduced to 3200 pixels on the longer side, stored, and the stored copy serves
    // the next load without a request.
    void downloadsAreReducedAndCached_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QByteArray>("cachedBefore");
        QTest::addColumn<QSize>("served");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("large, kept in proportion") << qint64(2) << QByteArray() << QSize(6000, 4000) << QSize(3200, 2133);
        QTest::newRow("tall") << qint64(3) << QByteArray() << QSize(1000, 4000) << QSize(800, 3200);
        QTest::newRow("small, kept") << qint64(4) << QByteArray() << QSize(800, 600) << QSize(800, 600);
        QTest::newRow("empty cache file") << qint64(5) << QByteArray("") << QSize(800, 600) << QSize(800, 600);
        QTest::newRow("damaged cache file") << qint64(6) << QByteArray("\xFF\xD8 no longer a picture")
                                            << QSize(800, 600) << QSize(800, 600);
    }

    void downloadsAreReducedAndCached()
    {
        QFETCH(qint64, id);
        QFETCH(QByteArray, cachedBefore);
        QFETCH(QSize, served);
        QFETCH(QSize, expected);
        if (!cachedBefore.isNull()) {
            QFile file(cacheFile(id));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(cachedBefore);
        }
        m_server->reply(QStringLiteral("/art/%1.jpg").arg(id), {200, "image/jpeg", jpegOfSize(served)});

        QCOMPARE(finish(loadImage(work(id))).size(), expected);
        QCOMPARE(storedSize(id), expected);
        QCOMPARE(finish(loadImage(work(id))).size(), expected);
        QCOMPARE(requestsFor(id), 1);
    }

    // Caching ahead stores the reduced download once, as a load would, and asks for no work that
    // is stored already; a failure stores nothing.
    void cachingAheadStoresTheDownload()
    {
        m_server->reply(QStringLiteral("/art/20.jpg"), {200, "image/jpeg", jpegOfSize({6000, 4000})});
        finish(cacheImage(work(20)));
        QCOMPARE(storedSize(20), QSize(3200, 2133));
        finish(cacheImage(work(20)));
        QCOMPARE(finish(loadImage(work(20))).size(), QSize(3200, 2133));
        QCOMPARE(requestsFor(20), 1);

        m_server->reply(QStringLiteral("/art/21.jpg"), {404, "text/html", QByteArray("<html>Not found</html>")});
        finish(cacheImage(work(21)));
        QVERIFY(!QFile::exists(cacheFile(21)));
    }

    // Any failure gives no image and leaves no file, so the next load tries again.
    void failedDownloadsAreNotCached_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("declareLength");
        const QByteArray picture = jpegOfSize({800, 600});
        QTest::newRow("error page") << 404 << QByteArray("text/html") << QByteArray("<html>Not found</html>") << true;
        QTest::newRow("picture under an error status") << 500 << QByteArray("image/jpeg") << picture << true;
        QTest::newRow("redirect status with a picture") << 304 << QByteArray("image/jpeg") << picture << true;
        QTest::newRow("not a picture") << 200 << QByteArray("text/html") << QByteArray("<html>Sign in</html>") << true;
        QTest::newRow("a picture in a format no catalog serves") << 200 << QByteArray("image/bmp") << pictureIn("bmp")
                                                                 << true;
        // A whole picture, grown past the limit by comments that readers skip.
        QTest::newRow("larger than 64 MB") << 200 << QByteArray("image/jpeg") << paddedJpeg(picture, 64 * 1024 * 1024)
                                           << true;
        // Without a declared length a cut connection looks like the end of the answer; the JPEG
        // reader would fill the rest with grey, and a PNG reader may not need the end chunk.
        QTest::newRow("JPEG cut short") << 200 << QByteArray("image/jpeg") << picture.first(picture.size() * 3 / 4)
                                        << false;
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        QTest::newRow("PNG without its end chunk") << 200 << QByteArray("image/png") << png.chopped(12) << false;
    }

    void failedDownloadsAreNotCached()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, declareLength);
        const qint64 id = 100 + QTest::currentDataTag()[0];
        QFile::remove(cacheFile(id));
        TestHttpServer::Reply reply{status, contentType, body};
        reply.declareLength = declareLength;
        m_server->reply(QStringLiteral("/art/%1.jpg").arg(id), reply);

        QVERIFY(finish(loadImage(work(id))).isNull());
        QVERIFY(!QFile::exists(cacheFile(id)));
        // One attempt of ours. Qt itself sends a GET once more when the connection closes before
        // it has taken the answer, which an answer without a declared length makes possible.
        if (declareLength)
            QCOMPARE(requestsFor(id), 1);
        else
            QVERIFY(requestsFor(id) == 1 || requestsFor(id) == 2);
    }

    void unreachableServerGivesNoImage()
    {
        Painting p = work(7);
        p.url = QUrl(QStringLiteral("http://127.0.0.1:1/art/7.jpg"));
        QVERIFY(finish(loadImage(p)).isNull());
        QVERIFY(!QFile::exists(cacheFile(7)));
    }

    void ownPhotoComesUprightAndUncached()
    {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                image.setPixel(x, y, qRgb(255, 0, 0));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("photo.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(turnedClockwise(jpeg(image)));
        file.close();

        Painting photo;
        photo.id = 8;
        photo.artist = QStringLiteral("Your photo");
        photo.url = QUrl::fromLocalFile(path);
        photo.isPhoto = true;
        const QImage loaded = finish(loadImage(photo));
        // Turned clockwise, the red left half is now on top.
        QCOMPARE(loaded.size(), QSize(20, 40));
        QVERIFY(qRed(loaded.pixel(10, 5)) > 200 && qBlue(loaded.pixel(10, 5)) < 60);
        QVERIFY(qBlue(loaded.pixel(10, 35)) > 200 && qRed(loaded.pixel(10, 35)) < 60);
        QVERIFY(!QFile::exists(cacheFile(8)));

        photo.url = QUrl::fromLocalFile(folder.filePath(QStringLiteral("gone.jpg")));
        QVERIFY(finish(loadImage(photo)).isNull());
    }

    // The content decides among the photo formats, whatever the name says; other formats are no photo.
    void ownPhotoFormats_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("loads");
        QTest::newRow("PNG") << u"a.png"_qs << pictureIn("png") << true;
        QTest::newRow("TIFF") << u"a.tif"_qs << pictureIn("tiff") << true;
        QTest::newRow("PNG named .jpg") << u"a.jpg"_qs << pictureIn("png") << true;
        QTest::newRow("BMP named .jpg") << u"a.jpg"_qs << pictureIn("bmp") << false;
        QTest::newRow("ICNS named .png") << u"a.png"_qs << pictureIn("icns") << false;
        QTest::newRow("empty") << u"a.jpg"_qs << QByteArray() << false;
        // A photo cut short, or still being copied in, is no photo yet; what follows the end of a
        // whole one (a phone's motion photo appends its video) is no matter.
        const QByteArray noise = noiseJpeg();
        QTest::newRow("JPEG") << u"a.jpg"_qs << noise << true;
        QTest::newRow("JPEG cut short") << u"a.jpg"_qs << noise.first(noise.size() * 3 / 4) << false;
        const QByteArray thumbnailed = withThumbnail(noise);
        QTest::newRow("JPEG with a thumbnail, cut short") << u"a.jpg"_qs << thumbnailed.first(thumbnailed.size() * 3 / 4)
                                                           << false;
        const QByteArray video = QByteArray("\0\0\0\x18" "ftypmp42", 12) + QByteArray(4000, '\x5a');
        QTest::newRow("JPEG followed by a video") << u"a.jpg"_qs << noise + video << true;
        QTest::newRow("claims more than 16384 by 16384 pixels") << u"a.jpg"_qs << claimingSize(pictureIn("jpeg"), 16385, 16384)
                                                               << false;
    }

    void ownPhotoFormats()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(bool, loads);
        QTemporaryDir folder;
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();
        Painting photo;
        photo.id = 10;
        photo.url = QUrl::fromLocalFile(file.fileName());
        photo.isPhoto = true;
        const QImage image = finish(loadImage(photo));
        QCOMPARE(!image.isNull(), loads);
        if (loads)
            QCOMPARE(image.size(), QSize(64, 48));
    }

    void largeOwnPhotoIsReduced()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("large.png"));
        QImage image(4000, 1000, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QVERIFY(image.save(path));
        Painting photo;
        photo.id = 9;
        photo.url = QUrl::fromLocalFile(path);
        photo.isPhoto = true;
        QCOMPARE(finish(loadImage(photo)).size(), QSize(3200, 800));
        QVERIFY(!QFile::exists(cacheFile(9)));
    }
};

PELMORA_TEST_MAIN(QGuiApplication, TestImageCache)
#include "tst_ImageCache.moc"
