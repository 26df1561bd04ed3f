#include "MemorySettingsStore.h"
#include "TestSupport.h"
#include "model/WeatherModel.h"
#include "pictures/ArtShade.h"
#include "pictures/FrameShade.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace {

const QSize frameSize(200, 100);

// The shade painted over an even mid-grey picture.
QImage shaded(const ArtShade &shade)
{
    QImage image(frameSize, QImage::Format_RGB32);
    image.fill(qRgb(128, 128, 128));
    QPainter painter(&image);
    shade.paint(painter, QRectF(QPointF(0, 0), frameSize));
    return image;
}

ArtShade shade(double overall, double edges, double text, bool light = false, bool textBands = true)
{
    return ArtShade{textBands, light, overall, edges, text};
}

// Every level of every channel somewhere: a grain that changes from pixel to pixel.
QImage grain(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 state = 1;
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = 0xff000000u | (state >> 8);
        }
    }
    return image;
}

// The largest difference of any channel between two images of the same size.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

} // namespace

Q_DECLARE_METATYPE(ArtShade)

class TestArtShade : public QObject
{
    Q_OBJECT

    Fakes m_fakes{};

private Q_SLOTS:
    void init()
    {
        m_fakes = installFakes();
    }

    void readsTheStoredSettings()
    {
        WeatherModel model(*m_fakes.stored);
        ArtShade defaults = model.shade(true);
        QCOMPARE(defaults.overall, 0.0);
        QCOMPARE(defaults.edges, 0.35);
        QCOMPARE(defaults.text, 1.0);
        QVERIFY(defaults.textBands);
        QVERIFY(!defaults.light);
        m_fakes.settings->setValue(QStringLiteral("shadeOverall"), 0.2);
        m_fakes.settings->setValue(QStringLiteral("shadeEdges"), QStringLiteral("0.6"));
        m_fakes.settings->setValue(QStringLiteral("shadeText"), 1.3);
        model.settings().setValue(Keys::textLook, QStringLiteral("light"));
        const ArtShade stored = model.shade(false);
        QCOMPARE(stored.overall, 0.2);
        QCOMPARE(stored.edges, 0.6);
        QCOMPARE(stored.text, 1.3);
        QVERIFY(!stored.textBands);
        QVERIFY(stored.light);
    }

    void allOffLeavesThePictureAlone()
    {
        const QImage image = shaded(shade(0, 0, 0));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(image.pixel(x, y), qRgb(128, 128, 128));
    }

    // Grey levels of the mid-grey picture at the centre, the middle of the top and bottom edges and
    // the top-left corner. At the defaults the vignette reaches 0.68 of its radius at the middle of
    // the top edge (opacity 0.178) and 0.975 at the corner (0.336); the top band starts at 0.55.
    void layers_data()
    {
        QTest::addColumn<ArtShade>("shade");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("defaults") << shade(0, 0.35, 1) << QList<int>{128, 48, 27, 39};
        QTest::newRow("without bands") << shade(0, 0.35, 1, false, false) << QList<int>{128, 105, 105, 85};
        QTest::newRow("tint only") << shade(0.5, 0, 0) << QList<int>{64, 64, 64, 64};
        QTest::newRow("light look") << shade(0, 0.35, 1, true) << QList<int>{128, 179, 194, 169};
        // Beyond the sliders: the vignette starts at the very centre and stops at 0.95; the top band
        // is fully black, the bottom one stops at 0.95.
        QTest::newRow("edges 3, text 2") << shade(0, 3, 2) << QList<int>{128, 1, 3, 0};
        QTest::newRow("edges -3") << shade(0, -3, 0) << QList<int>{128, 128, 128, 128};
        QTest::newRow("tint beyond 1") << shade(1.5, 0, 0) << QList<int>{0, 0, 0, 0};
    }

    void layers()
    {
        QFETCH(ArtShade, shade);
        QFETCH(QList<int>, expected);
        const QImage image = shaded(shade);
        const QList<QPoint> points{{100, 50}, {100, 0}, {100, 99}, {0, 0}};
        for (qsizetype i = 0; i < points.size(); ++i) {
            const int grey = qGreen(image.pixel(points[i]));
            QVERIFY2(std::abs(grey - expected[i]) <= 2,
                     qPrintable(QStringLiteral("point %1: %2, expected %3").arg(i).arg(grey).arg(expected[i])));
        }
    }

    // The one-pass form over a grain of every level, in bands of a few rows, against the layers
    // painted one after the other over the whole frame, at the scale a screen paints it.
    void onePassMatchesTheLayers_data()
    {
        QTest::addColumn<ArtShade>("shade");
        QTest::addColumn<QSizeF>("frame"); // in device-independent pixels
        QTest::addColumn<qreal>("scale");
        QTest::newRow("defaults") << shade(0, 0.35, 1) << QSizeF(640, 360) << 1.0;
        QTest::newRow("strongest sliders, scale 2") << shade(0.6, 0.9, 1.3) << QSizeF(320, 180) << 2.0;
        QTest::newRow("light look, odd size") << shade(0.2, 0.6, 1.3, true) << QSizeF(333, 517) << 1.0;
        QTest::newRow("without bands") << shade(0.1, 0.35, 1, false, false) << QSizeF(400, 300) << 1.0;
        QTest::newRow("beyond the sliders") << shade(0, 3, 2) << QSizeF(300, 200) << 1.0;
        QTest::newRow("all off") << shade(0, 0, 0) << QSizeF(120, 80) << 1.0;
        QTest::newRow("tiny") << shade(0.3, 0.5, 1) << QSizeF(3, 2) << 1.0;
    }

    void onePassMatchesTheLayers()
    {
        QFETCH(ArtShade, shade);
        QFETCH(QSizeF, frame);
        QFETCH(qreal, scale);
        const QImage picture = grain((frame * scale).toSize());

        QImage layered = picture.copy();
        layered.setDevicePixelRatio(scale);
        {
            QPainter painter(&layered);
            shade.paint(painter, QRectF(QPointF(0, 0), frame));
        }

        const FrameShade onePass(shade, frame * scale);
        QImage banded = picture.copy();
        constexpr int rows = 7;
        for (int top = 0; top < banded.height(); top += rows) {
            QImage band = banded.copy(0, top, banded.width(), rows);
            onePass.apply(band, QPoint(0, -top));
            for (int y = 0; y < rows && top + y < banded.height(); ++y)
                std::memcpy(banded.scanLine(top + y), band.constScanLine(y), size_t(band.bytesPerLine()));
        }
        const int difference = largestDifference(banded, layered);
        QVERIFY2(difference <= 1, qPrintable(QStringLiteral("%1 levels apart").arg(difference)));
    }

    // Placed inside a larger image, as on a picture spanning screens: the frame's pixels are
    // those it has on its own, and the pixels around it stay as they were.
    void onePassShadesOnlyItsFrame()
    {
        const ArtShade defaults;
        const QImage picture = grain({200, 120});
        QImage alone = picture.copy();
        FrameShade(defaults, QSizeF(200, 120)).apply(alone, QPoint(0, 0));

        QImage around = grain({260, 150});
        const QImage before = around.copy();
        const QPoint origin(40, 20);
        {
            QPainter painter(&around);
            painter.drawImage(origin, picture);
        }
        FrameShade(defaults, QSizeF(200, 120)).apply(around, origin);
        QCOMPARE(around.copy(QRect(origin, picture.size())), alone);
        QCOMPARE(around.copy(0, 0, 260, 20), before.copy(0, 0, 260, 20));
        QCOMPARE(around.copy(0, 0, 40, 150), before.copy(0, 0, 40, 150));
        QCOMPARE(around.copy(240, 0, 20, 150), before.copy(240, 0, 20, 150));
        QCOMPARE(around.copy(0, 140, 260, 10), before.copy(0, 140, 260, 10));

        // A frame reaching out of the image on the top left.
        QImage cut = picture.copy(50, 30, 150, 90);
        FrameShade(defaults, QSizeF(200, 120)).apply(cut, QPoint(-50, -30));
        QCOMPARE(cut, alone.copy(50, 30, 150, 90));
    }
};

PELMORA_TEST_MAIN(QGuiApplication, TestArtShade)
#include "tst_ArtShade.moc"
