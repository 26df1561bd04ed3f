/*
 * Tests the colour styles and the luminance measure. The tests check how styles map to and from
 * raw numbers and labels, and the exact pixels each style gives for a few hand-worked colours.
 * They also check that the original style hands back its input untouched, that black and white
 * leaves only greys, and that the thread count never changes the result. Alpha, other pixel
 * formats and null images are covered too. Last, imageLuminance is checked over whole pictures,
 * including transparency and fine detail.
 */
#include "TestSupport.h"
#include "pictures/ArtStyle.h"
#include "pictures/ImageLuminance.h"

#include <QImage>

namespace {

// Column x of sampleImage holds samples[x], so goldenPixels reads the expected list in this order.
const QList<QRgb> samples{qRgb(255, 255, 255), qRgb(128, 128, 128), qRgb(200, 80, 40), qRgb(30, 120, 220)};

// One row per sample, tall enough to be split over several threads.
QImage sampleImage()
{
    // One column per sample and 64 rows, so every row holds all four samples.
    QImage image(int(samples.size()), 64, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, samples[x]);
    return image;
}

QImage noiseImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A fixed seed and a linear congruential step give the same noise on every run, so the thread
    // and grey tests repeat exactly.
    quint32 state = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            // The top three bytes of the state become red, green and blue.
            image.setPixel(x, y, qRgb(state >> 24, (state >> 16) & 0xff, (state >> 8) & 0xff));
        }
    return image;
}

bool near(QRgb actual, QRgb expected)
{
    // One level of slack per channel allows for rounding in the conversions to and from linear
    // light.
    return std::abs(qRed(actual) - qRed(expected)) <= 1 && std::abs(qGreen(actual) - qGreen(expected)) <= 1
        && std::abs(qBlue(actual) - qBlue(expected)) <= 1;
}

QString rgb(QRgb c)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

} // namespace

class TestArtStyle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stylesByNumber()
    {
        // Raw numbers 0 to 5 are the styles, and each equals the style's position in allArtStyles.
        QCOMPARE(allArtStyles().size(), 6);
        for (int raw = 0; raw < 6; ++raw) {
            QCOMPARE(int(*artStyleFromRaw(raw)), raw);
            QCOMPARE(allArtStyles()[raw], ArtStyle(raw));
        }
        // Numbers outside that range, on either side, give an empty result.
        QVERIFY(!artStyleFromRaw(7));
        QVERIFY(!artStyleFromRaw(-1));
        QCOMPARE(artStyleLabel(ArtStyle::blackWhite), QStringLiteral("Black & white"));
        QCOMPARE(artStyleLabel(ArtStyle::sepia), QStringLiteral("Dark sepia"));
    }

    // Worked out by hand: each channel to linear light, saturation about the luminance,
    // brightness, contrast about ½, the channel factor, clamped and back to sRGB.
    void goldenPixels_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QList<QRgb>>("expected"); // for white, grey 128, (200, 80, 40), (30, 120, 220)
        QTest::newRow("natural") << 1 << QList<QRgb>{qRgb(255, 255, 255), qRgb(125, 125, 125), qRgb(218, 50, 0), qRgb(0, 116, 242)};
        QTest::newRow("vivid") << 2 << QList<QRgb>{qRgb(255, 255, 255), qRgb(129, 129, 129), qRgb(244, 0, 0), qRgb(0, 120, 255)};
        QTest::newRow("black & white") << 3 << QList<QRgb>{qRgb(255, 255, 255), qRgb(120, 120, 120), qRgb(107, 107, 107), qRgb(110, 110, 110)};
        QTest::newRow("cyan") << 4 << QList<QRgb>{qRgb(217, 255, 255), qRgb(96, 116, 120), qRgb(85, 104, 107), qRgb(88, 106, 110)};
        QTest::newRow("dark sepia") << 5 << QList<QRgb>{qRgb(250, 224, 188), qRgb(97, 86, 71), qRgb(81, 72, 59), qRgb(85, 75, 62)};
    }

    void goldenPixels()
    {
        QFETCH(int, style);
        QFETCH(QList<QRgb>, expected);
        const QImage input = sampleImage();
        const QImage styled = applyStyle(input, ArtStyle(style));
        QCOMPARE(styled.size(), input.size());
        // The first, middle and last rows are compared, so whichever thread styles a row, the
        // result must be the same.
        for (int y : {0, 31, 63})
            for (int x = 0; x < int(expected.size()); ++x)
                QVERIFY2(near(styled.pixel(x, y), expected[x]),
                         qPrintable(QStringLiteral("sample %1: %2, expected %3")
                                        .arg(x).arg(rgb(styled.pixel(x, y)), rgb(expected[x]))));
    }

    void originalIsTheSameImage()
    {
        const QImage input = sampleImage();
        const QImage styled = applyStyle(input, ArtStyle::original);
        // Equal cache keys mean the result shares the input's data, so the original style does no
        // work at all.
        QCOMPARE(styled.cacheKey(), input.cacheKey());
    }

    void blackAndWhiteIsGreyThroughout()
    {
        const QImage styled = applyStyle(noiseImage(97, 53), ArtStyle::blackWhite);
        QCOMPARE(styled.size(), QSize(97, 53));
        for (int y = 0; y < styled.height(); ++y)
            for (int x = 0; x < styled.width(); ++x) {
                const QRgb c = styled.pixel(x, y);
                QVERIFY(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c));
            }
    }

    // Splitting the rows between threads changes nothing, whatever the split.
    void threadsGiveTheSameResult()
    {
        const QImage input = noiseImage(131, 67);
        // One thread is the reference; 500 threads is more than the 67 rows, so some would get no
        // rows.
        const QImage alone = applyStyle(input, ArtStyle::vivid, 1);
        for (int threads : {2, 7, 67, 500})
            QCOMPARE(applyStyle(input, ArtStyle::vivid, threads), alone);
    }

    void alphaIsKept()
    {
        QImage input(3, 3, QImage::Format_ARGB32);
        input.fill(qRgba(200, 80, 40, 100));
        const QImage styled = applyStyle(input, ArtStyle::sepia);
        QCOMPARE(qAlpha(styled.pixel(1, 1)), 100);
        // The colour is styled as if opaque: the same as dark sepia of the opaque colour.
        QVERIFY(near(styled.pixel(1, 1), qRgb(81, 72, 59)));
    }

    void otherFormatsAreStyled()
    {
        QImage grey(4, 4, QImage::Format_Grayscale8);
        grey.fill(255);
        // White in an 8-bit grey image comes out with red 217, the same as white in the cyan row
        // of goldenPixels, so the format is converted before styling.
        QCOMPARE(qRed(applyStyle(grey, ArtStyle::cyan).pixel(0, 0)), 217);
        // A null image comes back null rather than failing.
        QVERIFY(applyStyle(QImage(), ArtStyle::vivid).isNull());
    }

    void luminance_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<double>("expected");
        const auto filled = [](QSize size, QImage::Format format, QColor colour) {
            QImage image(size, format);
            image.fill(colour);
            return image;
        };
        QTest::newRow("white") << filled({500, 300}, QImage::Format_RGB32, Qt::white) << 1.0;
        QTest::newRow("transparent") << filled({64, 64}, QImage::Format_ARGB32, Qt::transparent) << 0.0;
        // Pure green gives 0.587, the share green carries in the measure, while white gives 1.
        QTest::newRow("pure green") << filled({40, 40}, QImage::Format_RGB32, Qt::green) << 0.587;
        // Alpha scales the contribution: white at alpha 128 counts as 128/255, and fully
        // transparent counts as black.
        QTest::newRow("half-transparent white")
            << filled({16, 16}, QImage::Format_ARGB32, QColor(255, 255, 255, 128)) << 128 / 255.0;
        // Half black, half white: the whole picture counts, not a few samples of it.
        QImage halves = filled({1001, 999}, QImage::Format_RGB32, Qt::black);
        for (int y = 0; y < halves.height(); ++y)
            for (int x = 0; x < halves.width(); x += 2)
                halves.setPixel(x, y, qRgb(255, 255, 255));
        // Even columns are white: of 1001 columns, 0, 2 and so on up to 1000 make 501, hence
        // 501/1001.
        QTest::newRow("fine stripes") << halves << 501 / 1001.0;
    }

    void luminance()
    {
        QFETCH(QImage, image);
        QFETCH(double, expected);
        // Agreement within 0.01 is enough; on failure the message prints the measured value.
        QVERIFY2(std::abs(imageLuminance(image) - expected) < 0.01, qPrintable(QString::number(imageLuminance(image))));
    }
};

PELMORA_TEST_MAIN(QGuiApplication, TestArtStyle)
#include "tst_ArtStyle.moc"
