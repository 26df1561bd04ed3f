/*
 * Checks two overlay drawings: the shade DockShade paints along one screen edge, and the rings a
 * BarWaveButton sends out when it is clicked. The shade test paints onto a transparent 400 by 400
 * image and reads the alpha at three points between the far side and the panel. The ring test puts
 * the button in a window with 40-pixel margins and clicks it. It then pauses the ripple animation
 * and sets its time by hand, so ring opacity, ring scale and the visibility of the rings widget
 * are read at fixed moments.
 */
#include "TestSupport.h"
#include "desktop/BarWaveButton.h"
#include "desktop/DockShade.h"
#include "desktop/WaveRings.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QImage>
#include <QPainter>

class TestOverlayViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives three points for one edge: one on the side away from the panel, one halfway,
    // and one on the last pixel row or column beside the panel (399 for right and bottom, 0 for
    // left).
    void dockShadeIsDarkestAtThePanel_data()
    {
        QTest::addColumn<ScreenArea::Edge>("edge");
        QTest::addColumn<QPoint>("clear");
        QTest::addColumn<QPoint>("middle");
        QTest::addColumn<QPoint>("dark");
        QTest::newRow("right") << ScreenArea::Edge::Right << QPoint(0, 50) << QPoint(200, 50) << QPoint(399, 50);
        QTest::newRow("left") << ScreenArea::Edge::Left << QPoint(399, 50) << QPoint(200, 50) << QPoint(0, 50);
        QTest::newRow("bottom") << ScreenArea::Edge::Bottom << QPoint(200, 0) << QPoint(200, 200) << QPoint(200, 399);
    }

    void dockShadeIsDarkestAtThePanel()
    {
        QFETCH(ScreenArea::Edge, edge);
        QFETCH(QPoint, clear);
        QFETCH(QPoint, middle);
        QFETCH(QPoint, dark);
        QImage image(400, 400, QImage::Format_ARGB32);
        // With a transparent fill, any alpha read back can only come from the shade.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        DockShade::paint(painter, QRectF(image.rect()), edge);
        // Painting must be ended before pixels are read, so every stroke has reached the image.
        painter.end();
        const auto alpha = [&](QPoint p) { return image.pixelColor(p).alphaF(); };
        // The shade rises from under 0.01 alpha on the far side, through 0.45 halfway, to 0.70 at
        // the panel, each within 0.01; on failure the message shows the value actually read.
        QVERIFY2(alpha(clear) < 0.01, qPrintable(QString::number(alpha(clear))));
        QVERIFY2(qAbs(alpha(middle) - 0.45) < 0.01, qPrintable(QString::number(alpha(middle))));
        QVERIFY2(qAbs(alpha(dark) - 0.70) < 0.01, qPrintable(QString::number(alpha(dark))));
        // A black() of 255 at the darkest point means the shade's colour is pure black, so only
        // its alpha changes across the image.
        QCOMPARE(image.pixelColor(dark).black(), 255);
    }

    // Three rings leave the button one after another, 0.16 s apart, each fading from 0.5 to
    // nothing over a second.
    void waveRingsFadeAfterAPress()
    {
        QWidget window;
        auto *host = new QWidget(&window);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host);
        auto *row = new QHBoxLayout(host);
        // The margins leave room around the button for the rings, which are larger than the
        // button.
        row->setContentsMargins(40, 40, 40, 40);
        QAction another;
        // The spy counts how often the action handed to the button fires.
        QSignalSpy triggered(&another, &QAction::triggered);
        auto *button = new BarWaveButton(false, &another);
        row->addWidget(button);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Before any press, every ring is fully transparent.
        for (int ring = 0; ring < BarWaveButton::rings; ++ring)
            QCOMPARE(button->ringOpacity(ring), 0.0);

        QTest::mouseClick(button, Qt::LeftButton);
        // One click moves tick() to 1 and fires the action exactly once.
        QCOMPARE(button->tick(), 1);
        QCOMPARE(triggered.size(), 1);
        QAbstractAnimation &ripple = button->ripple();
        // While paused the animation no longer advances by itself, so setCurrentTime alone sets
        // the moment being sampled.
        ripple.pause();

        // Later rings start later, so at each moment they are less faded: at 500 ms ring 0 is at
        // 0.2508 and ring 2 is still at 0.4577. At the animation's full duration all three are
        // back at zero.
        const struct
        {
            int milliseconds;
            std::array<qreal, 3> opacity;
        } times[] = {
            {0, {0.5, 0.5, 0.5}},
            {500, {0.2508, 0.3666, 0.4577}},
            {1000, {0.0, 0.0347, 0.1215}},
            {ripple.duration(), {0.0, 0.0, 0.0}},
        };
        for (const auto &at : times) {
            ripple.setCurrentTime(at.milliseconds);
            for (int ring = 0; ring < BarWaveButton::rings; ++ring) {
                QVERIFY2(qAbs(button->ringOpacity(ring) - at.opacity[size_t(ring)]) < 0.001,
                         qPrintable(u"ring %1 at %2 ms: %3"_qs.arg(ring).arg(at.milliseconds).arg(button->ringOpacity(ring))));
            }
        }
        ripple.setCurrentTime(1000);
        // By 1000 ms the first ring has grown to 2.8 times its starting size.
        QVERIFY(qAbs(button->ringScale(0) - 2.8) < 0.001);

        // The rings are drawn beside the button, centred on it and 2.8 times as large.
        auto *rings = host->findChild<WaveRings *>(u"waveRings"_qs);
        QVERIFY(rings);
        QVERIFY(rings->isVisible());
        // The rings widget is found by object name under the host and is centred on the button.
        QCOMPARE(rings->geometry().center(), button->geometry().center());
        QCOMPARE(rings->width(), 84);
        ripple.setCurrentTime(ripple.duration());
        // Once the ripple ends, the rings widget is hidden.
        QVERIFY(!rings->isVisible());
    }
};

// QApplication rather than QCoreApplication, because this test creates widgets.
PELMORA_TEST_MAIN(QApplication, TestOverlayViews)

#include "tst_OverlayViews.moc"
