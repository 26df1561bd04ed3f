// The picture work of every refresh: loading, styling, face detection and composing wallpapers.
#include "ProcessFigures.h"
#include "Scene.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "model/StoredSettings.h"
#include "model/WeatherModel.h"
#include "pictures/ArtStyle.h"
#include "pictures/ImageCache.h"
#include "pictures/FrameShade.h"
#include "pictures/ImageLuminance.h"
#include "pictures/JpegEncoder.h"
#include "pictures/PhotoFolder.h"
#include "pictures/PictureChoice.h"
#include "pictures/WallpaperArt.h"
#include "pictures/WallpaperRaster.h"
#include "platform/HaarFaceDetector.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <filesystem>
#include <algorithm>
#include <map>

namespace {

QByteArray jpeg(const QImage &image, int quality)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.write(image);
    return buffer.data();
}

} // namespace

class BenchPictures : public QObject
{
    Q_OBJECT

    Fakes m_fakes{};
    std::unique_ptr<TestHttpServer> m_server;
    Painting m_work;
    QImage m_picture; // as loaded: 3200 × 2133
    std::map<int, std::unique_ptr<QTemporaryDir>> m_photoFolders;

    // A folder of that many empty photo files, made once.
    QString photoFolder(int files)
    {
        auto &folder = m_photoFolders[files];
        if (!folder) {
            folder = std::make_unique<QTemporaryDir>();
            for (int i = 0; i < files; ++i)
                QFile(folder->filePath(QStringLiteral("IMG_%1.jpg").arg(i, 6, 10, QLatin1Char('0')))).open(QIODevice::WriteOnly);
            // Unchanged for a while, as a photo folder is between picture changes.
            const std::string path = folder->path().toStdString();
            std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::hours(1));
        }
        return folder->path();
    }

    QString cacheFile() const { return paintingsCacheFolder() + QStringLiteral("/%1.jpg").arg(m_work.id); }

private Q_SLOTS:
    void initTestCase()
    {
        m_fakes = installFakes();
        m_server = std::make_unique<TestHttpServer>();
        const QByteArray body = jpeg(scene({6000, 4000}, 7), 90);
        qInfo("served JPEG: 6000 × 4000, %.1f MB", body.size() / 1e6);
        m_server->reply(QStringLiteral("/work.jpg"), {200, "image/jpeg", body});
        m_work.id = 4242;
        m_work.url = m_server->baseUrl().resolved(QUrl(QStringLiteral("/work.jpg")));
        QFile::remove(cacheFile());
        m_picture = finish(loadImage(m_work));
        QCOMPARE(m_picture.size(), QSize(3200, 2133));
    }

    void coldLoad()
    {
        QBENCHMARK {
            QFile::remove(cacheFile());
            finish(loadImage(m_work));
        }
    }

    void warmLoad()
    {
        QBENCHMARK {
            finish(loadImage(m_work));
        }
    }

    void warmLoadAndStyle()
    {
        QBENCHMARK {
            applyStyle(finish(loadImage(m_work)), ArtStyle::vivid);
        }
    }

    void styleOneThread()
    {
        QBENCHMARK {
            applyStyle(m_picture, ArtStyle::vivid, 1);
        }
    }

    void styleAllThreads()
    {
        QBENCHMARK {
            applyStyle(m_picture, ArtStyle::vivid);
        }
    }

    void luminance()
    {
        QBENCHMARK {
            imageLuminance(m_picture);
        }
    }

    void renderAndEncode_data()
    {
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("1920x1080x1") << QSizeF(1920, 1080) << 1.0;
        QTest::newRow("2560x1440x2") << QSizeF(2560, 1440) << 2.0;
        QTest::newRow("3840x2160x1") << QSizeF(3840, 2160) << 1.0;
    }

    // As a wallpaper file is made: painted band by band straight into the encoder.
    void renderAndEncode()
    {
        QFETCH(QSizeF, screen);
        QFETCH(qreal, scale);
        const WallpaperArt art(m_picture, {0.5, 0.5}, 1.0, screen, ArtShade{});
        QBENCHMARK {
            const WallpaperRaster raster(art, screen * scale);
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            JpegEncoder::encode(buffer, raster.pixels(), [&](QImage &band, int top) { raster.paint(band, QPoint(0, -top)); }, 92);
        }
    }

    // The shade over a 4K frame in bands of 32 rows: its three layers painted one after the
    // other, and its one pass.
    void shade_data()
    {
        QTest::addColumn<bool>("onePass");
        QTest::newRow("layers") << false;
        QTest::newRow("one pass") << true;
    }

    void shade()
    {
        QFETCH(bool, onePass);
        const QSize frame(3840, 2160);
        const ArtShade shade;
        const FrameShade fast(shade, QSizeF(frame));
        QImage band = scene({frame.width(), 32}, 7);
        QBENCHMARK {
            for (int top = 0; top < frame.height(); top += band.height()) {
                if (onePass) {
                    fast.apply(band, QPoint(0, -top));
                } else {
                    QPainter painter(&band);
                    shade.paint(painter, QRectF(QPointF(0, -top), QSizeF(frame)));
                }
            }
        }
    }

    void choosingAnOwnPhoto_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<bool>("kept");
        for (int files : {5000, 50000}) {
            QTest::addRow("%d files, listed at each choice", files) << files << false;
            QTest::addRow("%d files, listing kept", files) << files << true;
        }
    }

    // The main thread's part of choosing a photo at a picture change: the folder listed, hashed and
    // sorted each time, or the listing kept between changes checked against the folder and used.
    void choosingAnOwnPhoto()
    {
        QFETCH(int, files);
        QFETCH(bool, kept);
        const QString folder = photoFolder(files);
        if (!kept) {
            QBENCHMARK {
                pickOwnPhoto(folder, 1);
            }
            return;
        }
        PhotoFolder listing;
        finish(listing.list(folder));
        QVERIFY(listing.isCurrent(folder));
        QBENCHMARK {
            if (listing.isCurrent(folder))
                pickOwnPhoto(listing.photos(folder), 1);
        }
    }

    // A user's 24-megapixel photo at its turn, as "Another wallpaper" asks for it: from the request
    // to the styled picture, where the wallpaper set starts. The user looks at each photo a while
    // first, so any work done ahead has finished. The face search is the fake one.
    void nextOwnPhoto()
    {
        QTemporaryDir folder;
        const QByteArray body = jpeg(scene({6000, 4000}, 3), 90);
        for (int i = 0; i < 13; ++i) {
            QFile file(folder.filePath(QStringLiteral("IMG_%1.jpg").arg(i)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(body);
        }
        const std::string path = folder.path().toStdString();
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::hours(1));
        WeatherModel model(*m_fakes.stored);
        model.settings().setValue(Keys::photoFolder, folder.path());
        model.settings().setValue(Keys::usePhotos, true);
        QList<double> times;
        for (int turn = 0; turn < 12; ++turn) {
            model.settings().setValue(Keys::paintingOffset, turn);
            if (model.choosePicture(0) == model.painting())
                continue;
            QElapsedTimer clock;
            clock.start();
            model.refreshPicture();
            QTRY_VERIFY_WITH_TIMEOUT(model.shown() && model.painting() && model.shown()->id == model.painting()->id, 20000);
            if (turn > 0) // the first has nothing read ahead, in either version
                times.append(double(clock.nsecsElapsed()) / 1e6);
            QTRY_VERIFY_WITH_TIMEOUT(model.pipeline().isIdle(), 20000);
        }
        std::sort(times.begin(), times.end());
        qInfo("a user's photo, request to styled: min %.0f / median %.0f / max %.0f ms", times.first(),
              times[times.size() / 2], times.last());
    }

    void faceDetection()
    {
        HaarFaceDetector detector;
        const QImage portrait = QImage::fromData(fixture(QStringLiteral("portrait.jpg")))
                                    .scaled(1000, 1000, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        detector.detect(portrait); // loads the cascade
        QBENCHMARK {
            detector.detect(portrait);
        }
    }

    // A camera's 24 megapixels: the time, and the memory the detection takes on top of the picture.
    void faceDetectionOnPhoto()
    {
        HaarFaceDetector detector;
        const QImage photo = QImage::fromData(fixture(QStringLiteral("portrait.jpg")))
                                 .scaled(6000, 4000, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB32);
        detector.detect(photo);
        resetPeakMemory();
        const double before = memoryMB("VmRSS");
        const QList<DetectedFace> faces = detector.detect(photo);
        const QRectF first = faces.value(0).box;
        qInfo("face detection on %d × %d: peak %.1f MB above the picture; %d faces, the first at %.3f, %.3f, %.3f × %.3f",
              photo.width(), photo.height(), memoryMB("VmHWM") - before, int(faces.size()), first.x(), first.y(),
              first.width(), first.height());
        QBENCHMARK {
            detector.detect(photo);
        }
    }
};

PELMORA_TEST_MAIN(QGuiApplication, BenchPictures)
#include "bench_pictures.moc"
