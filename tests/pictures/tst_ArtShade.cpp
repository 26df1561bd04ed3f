#include "MemorySettingsStore.h"
#include "TestSupport.h"
#include "model/WeatherModel.h"
#include "pictures/ArtShade.h"

#include <QImage>
#include <QPainter>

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
        model.setTextLook(QStringLiteral("light"));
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
};

PELMORA_TEST_MAIN(QGuiApplication, TestArtShade)
#include "tst_ArtShade.moc"
