#include "FakeFaceDetector.h"
#include "MemorySettingsStore.h"
#include "TestSupport.h"
#include "pictures/DetectedFocus.h"
#include "pictures/FaceFocus.h"
#include "pictures/FocusFill.h"
#include "pictures/FocusOverrides.h"
#include "pictures/WallpaperArt.h"
#include "pictures/WallpaperPicture.h"
#include "pictures/WallpaperRaster.h"
#include "pictures/WallpaperSet.h"
#include "model/StoredSettings.h"
#include "platform/HaarFaceDetector.h"
#include "platform/Platform.h"

#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <cstring>

namespace {

// A square picture in four coloured quarters: red and green on top, blue and yellow below.
QImage quarters(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    QPainter painter(&image);
    const int half = side / 2;
    painter.fillRect(0, 0, half, half, Qt::red);
    painter.fillRect(half, 0, side - half, half, Qt::green);
    painter.fillRect(0, half, half, side - half, Qt::blue);
    painter.fillRect(half, half, side - half, side - half, Qt::yellow);
    return image;
}

bool near(QPointF a, QPointF b, double tolerance = 1e-9)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

QString text(QPointF p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

// A picture with detail everywhere: a grain over gradients and a few hard edges.
QImage detailed(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 state = 3;
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            const int grain = int(state >> 28) - 8;
            const int edge = (x / 37 + y / 23) % 2 * 90;
            row[x] = qRgb(qBound(0, x * 200 / size.width() + grain + edge / 2, 255), qBound(0, y * 200 / size.height() + grain, 255),
                          qBound(0, 40 + edge + grain, 255));
        }
    }
    return image;
}

// The wallpaper as it was composed before it was painted in bands: one canvas of the screen's
// pixels, the picture filled around its focus and the shade's layers painted one by one.
QImage wholeCanvas(const WallpaperArt &art, qreal scale)
{
    QImage canvas((art.size() * scale).toSize(), QImage::Format_RGB32);
    canvas.setDevicePixelRatio(scale);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    const QRectF frame(QPointF(0, 0), art.size());
    FocusFill::paint(painter, frame, art.image(), art.focus(), art.zoom());
    art.shade().paint(painter, frame);
    return canvas;
}

// The largest difference of any channel, and the mean of all of them, between two images.
std::pair<int, double> difference(const QImage &a, const QImage &b)
{
    int largest = 0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (const int d : {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) {
                largest = std::max(largest, d);
                sum += d;
            }
        }
    }
    return {largest, sum / (3.0 * a.width() * a.height())};
}

} // namespace

Q_DECLARE_METATYPE(ArtShade)

class TestFocus : public QObject
{
    Q_OBJECT

    Fakes m_fakes{};

    FocusOverrides overrides() const { return FocusOverrides(m_fakes.stored->record(Keys::focusOverrides)); }

private Q_SLOTS:
    void init()
    {
        m_fakes = installFakes();
    }

    void layout_data()
    {
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<QPointF>("focus");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QRectF>("expected");
        const QSizeF square(1000, 1000);
        QTest::newRow("square, centred") << square << QPointF(0.5, 0.5) << 1.0 << QRectF(0, -350, 1600, 1600);
        QTest::newRow("top-left corner") << square << QPointF(0, 0) << 1.0 << QRectF(0, 0, 1600, 1600);
        QTest::newRow("bottom-right corner") << square << QPointF(1, 1) << 1.0 << QRectF(0, -700, 1600, 1600);
        QTest::newRow("zoom 0.5 counts as 1") << square << QPointF(0.5, 0.5) << 0.5 << QRectF(0, -350, 1600, 1600);
        QTest::newRow("zoom 0 counts as 1") << square << QPointF(0.5, 0.5) << 0.0 << QRectF(0, -350, 1600, 1600);
        QTest::newRow("zoom 2") << square << QPointF(0.5, 0.5) << 2.0 << QRectF(-800, -1150, 3200, 3200);
        QTest::newRow("zoom 2, focus near an edge") << square << QPointF(0.9, 0.1) << 2.0 << QRectF(-1600, 0, 3200, 3200);
        // Wider than the frame: filled by height, pushed sideways only as far as its edge.
        QTest::newRow("wide, right edge") << QSizeF(2000, 1000) << QPointF(1, 0.5) << 1.0 << QRectF(-200, 0, 1800, 900);
        QTest::newRow("wide, centred") << QSizeF(2000, 1000) << QPointF(0.5, 0.5) << 1.0 << QRectF(-100, 0, 1800, 900);
        QTest::newRow("wide, left edge") << QSizeF(2000, 1000) << QPointF(0.4, 0.5) << 1.0 << QRectF(0, 0, 1800, 900);
    }

    void layout()
    {
        QFETCH(QSizeF, picture);
        QFETCH(QPointF, focus);
        QFETCH(double, zoom);
        QFETCH(QRectF, expected);
        const QRectF placed = FocusFill::layout({1600, 900}, picture, focus, zoom);
        QCOMPARE(placed, expected);
        // The frame is always covered.
        QVERIFY(placed.contains(QRectF(0, 0, 1600, 900)));
    }

    void layoutWithoutArea()
    {
        QVERIFY(FocusFill::layout({1600, 900}, {0, 0}, {0.5, 0.5}, 1).isEmpty());
        QVERIFY(FocusFill::layout({0, 900}, {100, 100}, {0.5, 0.5}, 1).isEmpty());
    }

    // The painter places the picture where the layout says, inside a frame that need not start at
    // the origin.
    void paintFollowsTheLayout()
    {
        QImage canvas(200, 100, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        QPainter painter(&canvas);
        FocusFill::paint(painter, QRectF(40, 10, 160, 90), quarters(100), {0, 0}, 1);
        painter.end();
        QCOMPARE(canvas.pixel(20, 50), qRgb(0, 0, 0));       // left of the frame: untouched
        QCOMPARE(canvas.pixel(42, 12), qRgb(255, 0, 0));     // frame's top left: red quarter
        QCOMPARE(canvas.pixel(198, 12), qRgb(0, 255, 0));    // frame's top right: green quarter
        // Filled by the frame's width, the picture is 160 pixels tall: its top half ends 80 down.
        QCOMPARE(canvas.pixel(100, 85), qRgb(255, 0, 0));
        QCOMPARE(canvas.pixel(100, 95), qRgb(0, 0, 255));
    }

    // Faces with their boxes in unit coordinates, origin top left.
    void faceFocusMaths_data()
    {
        QTest::addColumn<QList<DetectedFace>>("faces");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("no faces") << QList<DetectedFace>{} << QPointF(0.5, 0.5);
        QTest::newRow("only unsure faces") << QList<DetectedFace>{{{0.1, 0.1, 0.2, 0.2}, 0.5}, {{0.6, 0.6, 0.2, 0.2}, 0.3}}
                                           << QPointF(0.5, 0.5);
        QTest::newRow("one face at the top") << QList<DetectedFace>{{{0.4, 0.0, 0.2, 0.2}, 0.9}} << QPointF(0.5, 0.06);
        QTest::newRow("unsure face ignored") << QList<DetectedFace>{{{0.4, 0.0, 0.2, 0.2}, 0.9}, {{0.0, 0.7, 0.3, 0.3}, 0.5}}
                                             << QPointF(0.5, 0.06);
        // 0.10 is less than half of 0.30: a bystander.
        QTest::newRow("small face dropped") << QList<DetectedFace>{{{0.1, 0.3, 0.3, 0.3}, 0.8}, {{0.7, 0.5, 0.1, 0.1}, 0.8}}
                                            << QPointF(0.25, 0.39);
        // 0.20 is at least half of 0.30: both framed, union x 0.1…0.9, y 0.3…0.7.
        QTest::newRow("two faces kept") << QList<DetectedFace>{{{0.1, 0.3, 0.3, 0.3}, 0.8}, {{0.7, 0.5, 0.2, 0.2}, 0.8}}
                                        << QPointF(0.5, 0.42);
        QTest::newRow("past the top edge, clamped") << QList<DetectedFace>{{{0.4, -0.2, 0.2, 0.2}, 0.9}} << QPointF(0.5, 0.0);
        QTest::newRow("x is not clamped") << QList<DetectedFace>{{{0.9, 0.4, 0.4, 0.2}, 0.9}} << QPointF(1.1, 0.46);
    }

    void faceFocusMaths()
    {
        QFETCH(QList<DetectedFace>, faces);
        QFETCH(QPointF, expected);
        m_fakes.faceDetector->faces = faces;
        const QPointF focus = finish(faceFocus(quarters(10)));
        QVERIFY2(near(focus, expected, 1e-9), qPrintable(text(focus)));
    }

    void focusPointIsFoundOncePerPicture()
    {
        m_fakes.faceDetector->faces = {{{0.4, 0.0, 0.2, 0.2}, 0.9}};
        QVERIFY(!DetectedFocus::value(501));
        QVERIFY(near(finish(focusPoint(quarters(10), 501)), {0.5, 0.06}));
        QVERIFY(near(*DetectedFocus::value(501), {0.5, 0.06}));

        m_fakes.faceDetector->faces = {};
        QVERIFY(near(finish(focusPoint(quarters(10), 501)), {0.5, 0.06}));
        QCOMPARE(m_fakes.faceDetector->detections.load(), 1);
        QVERIFY(near(finish(focusPoint(quarters(10), 502)), {0.5, 0.5}));
        QCOMPARE(m_fakes.faceDetector->detections.load(), 2);
    }

    // The cascade's face on the portrait gathers dozens of reports; the stray box beside it, wider
    // than the face, only a few, and must not pull the focus towards itself.
    void haarFindsThePortraitsFace()
    {
        HaarFaceDetector detector;
        const QImage portrait = QImage::fromData(fixture(QStringLiteral("portrait.jpg")));
        const QList<DetectedFace> faces = detector.detect(portrait);
        QList<DetectedFace> sure;
        for (const DetectedFace &face : faces)
            if (face.confidence > 0.5)
                sure.append(face);
        QCOMPARE(sure.size(), 1);
        QVERIFY(faces.size() > 1);

        Platform::setFaceDetector(std::make_unique<HaarFaceDetector>());
        // The face spans about x 0.34…0.54 and y 0.13…0.32 of the picture.
        const QPointF focus = finish(faceFocus(portrait));
        QVERIFY2(near(focus, {0.44, 0.18}, 0.03), qPrintable(text(focus)));
    }

    void haarFindsNoFaceInAStillLife()
    {
        Platform::setFaceDetector(std::make_unique<HaarFaceDetector>());
        const QImage still = QImage::fromData(fixture(QStringLiteral("no-faces.jpg")));
        QCOMPARE(finish(faceFocus(still)), QPointF(0.5, 0.5));
        // A missing cascade finds nothing rather than failing.
        HaarFaceDetector broken(QStringLiteral("/nonexistent/cascade.xml"));
        QVERIFY(broken.detect(QImage::fromData(fixture(QStringLiteral("portrait.jpg")))).isEmpty());
    }

    void overridesAreRead_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<std::optional<QPointF>>("focus");
        QTest::addColumn<double>("zoom");
        const std::optional<QPointF> none;
        QTest::newRow("no record") << QString() << none << 1.0;
        QTest::newRow("no entry") << R"({"6":[0.2,0.4,1.3]})" << none << 1.0;
        QTest::newRow("focus and zoom") << R"({"5":[0.2,0.4,1.3]})" << std::optional(QPointF(0.2, 0.4)) << 1.3;
        QTest::newRow("point without zoom") << R"({"5":[0.3,0.6]})" << std::optional(QPointF(0.3, 0.6)) << 1.0;
        QTest::newRow("too short") << R"({"5":[0.3]})" << none << 1.0;
        QTest::newRow("not numbers") << R"({"5":["0.3",0.6,2]})" << none << 1.0;
        QTest::newRow("not a list") << R"({"5":0.3})" << none << 1.0;
        // What JSON makes of numbers that are not finite.
        QTest::newRow("not finite") << R"({"5":[null,0.4,null]})" << none << 1.0;
        QTest::newRow("focus not finite") << R"({"5":[0.2,null,1.3]})" << none << 1.3;
        QTest::newRow("zoom not finite") << R"({"5":[0.2,0.4,null]})" << std::optional(QPointF(0.2, 0.4)) << 1.0;
        QTest::newRow("number out of range") << R"({"5":[1e999,0.4,1.3]})" << none << 1.0;
        QTest::newRow("not JSON") << QStringLiteral("5=0.2,0.4") << none << 1.0;
    }

    void overridesAreRead()
    {
        QFETCH(QString, stored);
        QFETCH(std::optional<QPointF>, focus);
        QFETCH(double, zoom);
        if (!stored.isNull())
            m_fakes.settings->setValue(QStringLiteral("focusOverrides"), stored);
        QCOMPARE(overrides().focus(5), focus);
        QCOMPARE(overrides().zoom(5), zoom);
    }

    void overridesAreWrittenPerPicture()
    {
        overrides().save(5, {0.2, 0.4}, 1.3);
        overrides().save(12, {0.7, 0.1}, 2);
        overrides().save(5, {0.25, 0.45}, 1.5);
        QCOMPARE(overrides().focus(5), std::optional(QPointF(0.25, 0.45)));
        QCOMPARE(overrides().zoom(12), 2.0);
        overrides().remove(5);
        QCOMPARE(overrides().focus(5), std::nullopt);
        QCOMPARE(overrides().focus(12), std::optional(QPointF(0.7, 0.1)));
        // Values that are not finite are written and then ignored.
        overrides().save(7, {qQNaN(), 0.4}, 1.3);
        overrides().save(8, {0.2, 0.4}, qInf());
        QCOMPARE(overrides().focus(7), std::nullopt);
        QCOMPARE(overrides().zoom(7), 1.3);
        QCOMPARE(overrides().focus(8), std::optional(QPointF(0.2, 0.4)));
        QCOMPARE(overrides().zoom(8), 1.0);
        // A damaged record is started afresh.
        m_fakes.settings->setValue(QStringLiteral("focusOverrides"), QStringLiteral("garbage"));
        overrides().save(5, {0.2, 0.4}, 1.3);
        QCOMPARE(overrides().zoom(5), 1.3);
    }

    // The wallpaper takes the saved focus before the detected one, and the centre without either.
    void wallpaperFocus_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("detected");
        QTest::addColumn<QRgb>("middle");
        QTest::addColumn<QRgb>("belowMiddle");
        QTest::newRow("saved wins") << true << true << qRgb(255, 0, 0) << qRgb(255, 0, 0);
        QTest::newRow("detected") << false << true << qRgb(0, 0, 255) << qRgb(0, 0, 255);
        QTest::newRow("centre") << false << false << qRgb(255, 0, 0) << qRgb(0, 0, 255);
    }

    void wallpaperFocus()
    {
        QFETCH(bool, saved);
        QFETCH(bool, detected);
        QFETCH(QRgb, middle);
        QFETCH(QRgb, belowMiddle);
        const qint64 id = 600 + QTest::currentDataTag()[0];
        if (saved)
            overrides().save(id, {0.5, 0.0}, 1);
        if (detected)
            DetectedFocus::insert(id, {0.5, 1.0});

        // The square picture fills the 200 × 100 frame by its width, so only one half shows,
        // unless the focus sits in the middle.
        // No shade, so that the picture's own colours show.
        const ArtShade none{false, false, 0, 0, 0};
        const QImage rendered = WallpaperArt(quarters(100), ::wallpaperFocus(overrides(), id), overrides().zoom(id), {200, 100}, none).render(2);
        QCOMPARE(rendered.size(), QSize(400, 200));
        QCOMPARE(rendered.devicePixelRatio(), 2.0);
        QCOMPARE(rendered.pixel(100, 80), middle);
        QCOMPARE(rendered.pixel(100, 120), belowMiddle);
    }

    // Painted band by band, the wallpaper has the pixels of the whole canvas; written as a
    // file, it is that picture again within what JPEG changes.
    void bandsMatchTheWholeCanvas_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QPointF>("focus");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<ArtShade>("shade");
        QTest::newRow("wide picture, centred") << QSize(640, 400) << QPointF(0.5, 0.5) << 1.0 << QSizeF(480, 270) << 1.0 << ArtShade{};
        QTest::newRow("portrait, zoomed, scale 2") << QSize(300, 480) << QPointF(0.2, 0.7) << 1.6 << QSizeF(256, 144) << 2.0
                                                   << ArtShade{true, true, 0.2, 0.6, 1.3};
        QTest::newRow("enlarged, odd size") << QSize(120, 90) << QPointF(0.9, 0.1) << 1.0 << QSizeF(333, 197) << 1.0
                                            << ArtShade{true, false, 0.4, 0.9, 0.5};
    }

    void bandsMatchTheWholeCanvas()
    {
        QFETCH(QSize, picture);
        QFETCH(QPointF, focus);
        QFETCH(double, zoom);
        QFETCH(QSizeF, screen);
        QFETCH(qreal, scale);
        QFETCH(ArtShade, shade);
        const WallpaperArt art(detailed(picture), focus, zoom, screen, shade);
        const QImage whole = wholeCanvas(art, scale);

        const WallpaperRaster raster(art, screen * scale);
        QCOMPARE(raster.pixels(), whole.size());
        QImage banded(raster.pixels(), QImage::Format_RGB32);
        constexpr int rows = 32;
        QImage band(banded.width(), rows, QImage::Format_RGB32);
        for (int top = 0; top < banded.height(); top += rows) {
            raster.paint(band, QPoint(0, -top));
            for (int y = 0; y < rows && top + y < banded.height(); ++y)
                std::memcpy(banded.scanLine(top + y), band.constScanLine(y), size_t(band.bytesPerLine()));
        }
        const auto [largest, mean] = difference(banded, whole);
        QVERIFY2(largest <= 2 && mean < 0.01, qPrintable(QStringLiteral("largest %1, mean %2").arg(largest).arg(mean)));

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("wallpaper.jpg"));
        QCOMPARE(WallpaperPicture(art, scale).write(path, 92), JpegWrite::Written);
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage written = reader.read().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(written.size(), whole.size());
        // The grain is the hardest case for JPEG; colours in the wrong order or rows out of
        // place would be tens of levels off.
        const double meanInFile = difference(written, whole).second;
        QVERIFY2(meanInFile < 5, qPrintable(QStringLiteral("mean %1").arg(meanInFile)));
    }

    void wallpaperZoomAndShade()
    {
        overrides().save(700, {0.0, 0.0}, 2);
        const ArtShade halfTint{true, false, 0.5, 0, 0};
        const QImage rendered = WallpaperArt(quarters(100), ::wallpaperFocus(overrides(), 700), overrides().zoom(700), {100, 100}, halfTint).render(1);
        // Zoomed twice into the top-left corner: red everywhere, under a half-black tint.
        QCOMPARE(rendered.size(), QSize(100, 100));
        QVERIFY(std::abs(qRed(rendered.pixel(90, 90)) - 128) <= 1);
        QCOMPARE(qGreen(rendered.pixel(90, 90)), 0);
    }
};

PELMORA_TEST_MAIN(QGuiApplication, TestFocus)
#include "tst_Focus.moc"
