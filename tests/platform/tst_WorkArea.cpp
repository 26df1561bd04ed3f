/*
 * Tests the geometry behind panels on the two-monitor layout. PanelStrut::workArea should take
 * reserved strips, which count from the root's edges, off each monitor. ScreenArea should derive
 * strip widths and a panel edge from a frame and its work area. ScreenArea::fromBottom should
 * place a rectangle measured from an area's bottom-left corner. The session's window system, with
 * no panels, should report the whole screen as its work area.
 */
#include "TestSupport.h"
#include "platform/ScreenArea.h"
#include "platform/WindowSystem.h"
#include "platform/x11/PanelStrut.h"

#include <QGuiApplication>
#include <QScreen>

// Monitors as tests/run-under-x11 sets them up: LEFT and RIGHT side by side on a 3000 × 1080 root.
namespace {
const QSize root(3000, 1080);
const QRect leftMonitor(0, 0, 1920, 1080);
const QRect rightMonitor(1920, 0, 1080, 1080);
} // namespace

class TestWorkArea : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workAreaLeavesOutStruts_data()
    {
        QTest::addColumn<QList<PanelStrut>>("struts");
        QTest::addColumn<QRect>("left");
        QTest::addColumn<QRect>("right");

        QTest::newRow("no panel") << QList<PanelStrut>{} << leftMonitor << rightMonitor;
        // The bottom strut of 40 ends at the root's bottom, 1080, so LEFT keeps y 0 to 1040. Its x
        // range, 0 to 1919, stops short of RIGHT at 1920, so RIGHT stays whole.
        QTest::newRow("bottom of LEFT")
            << QList<PanelStrut>{{.bottom = 40, .bottomStartX = 0, .bottomEndX = 1919}}
            << QRect(0, 0, 1920, 1040) << rightMonitor;
        QTest::newRow("bottom across both")
            << QList<PanelStrut>{{.bottom = 40, .bottomStartX = 0, .bottomEndX = 2999}}
            << QRect(0, 0, 1920, 1040) << QRect(1920, 0, 1080, 1040);
        // The strip covers only x 100 to 299, yet LEFT loses the full 40 pixels across its whole
        // width.
        QTest::newRow("short strip still narrows the whole edge")
            << QList<PanelStrut>{{.bottom = 40, .bottomStartX = 100, .bottomEndX = 299}}
            << QRect(0, 0, 1920, 1040) << rightMonitor;
        QTest::newRow("right of RIGHT")
            << QList<PanelStrut>{{.right = 60, .rightStartY = 0, .rightEndY = 1079}} << leftMonitor
            << QRect(1920, 0, 1020, 1080);
        // Struts count from the root's edges: a panel on the left of RIGHT reserves all of LEFT too.
        QTest::newRow("left of RIGHT, an inner edge")
            << QList<PanelStrut>{{.left = 1920 + 48, .leftStartY = 0, .leftEndY = 1079}} << leftMonitor
            << QRect(1968, 0, 1032, 1080);
        // The reservation is 1144 from the root's right edge at 3000, so LEFT ends at x 1856.
        // RIGHT lies wholly inside the reservation and is expected to keep its full frame, as LEFT
        // does in the row before.
        QTest::newRow("right of LEFT, an inner edge")
            << QList<PanelStrut>{{.right = 1080 + 64, .rightStartY = 0, .rightEndY = 1079}}
            << QRect(0, 0, 1856, 1080) << rightMonitor;
        // The top strut of 28 spans both monitors. Of the two bottom struts on LEFT, the 70
        // applies, so LEFT runs from y 28 to 1010, a height of 982. RIGHT, with no bottom strut,
        // gets 1080 - 28 = 1052.
        QTest::newRow("top and bottom, the wider bottom wins")
            << QList<PanelStrut>{{.top = 28, .topStartX = 0, .topEndX = 2999},
                                 {.bottom = 40, .bottomStartX = 0, .bottomEndX = 1919},
                                 {.bottom = 70, .bottomStartX = 0, .bottomEndX = 1919}}
            << QRect(0, 28, 1920, 982) << QRect(1920, 28, 1080, 1052);
        // A strip whose end comes before its start, and a strut of zero width, both leave the
        // monitors unchanged.
        QTest::newRow("strip ending before its start")
            << QList<PanelStrut>{{.left = 40, .leftStartY = 900, .leftEndY = 100}} << leftMonitor << rightMonitor;
        QTest::newRow("a window reserving nothing")
            << QList<PanelStrut>{{.bottomStartX = 0, .bottomEndX = 2999}} << leftMonitor << rightMonitor;
    }

    void workAreaLeavesOutStruts()
    {
        QFETCH(QList<PanelStrut>, struts);
        QFETCH(QRect, left);
        QFETCH(QRect, right);
        // Both monitors are measured against the same root and the same struts.
        QCOMPARE(PanelStrut::workArea(leftMonitor, root, struts), left);
        QCOMPARE(PanelStrut::workArea(rightMonitor, root, struts), right);
    }

    // The strut of 400 counts from the root's bottom at 1440, so the limit is 1040, which lands 40
    // pixels above LEFT's bottom. The strip ends at x 1919, so the tall monitor keeps its full
    // frame.
    void monitorsOfDifferentHeights()
    {
        // RIGHT is taller, so LEFT's bottom edge is 360 pixels above the root's.
        const QSize tallRoot(3000, 1440);
        const QRect tall(1920, 0, 1080, 1440);
        const QList<PanelStrut> struts{{.bottom = 360 + 40, .bottomStartX = 0, .bottomEndX = 1919}};
        QCOMPARE(PanelStrut::workArea(leftMonitor, tallRoot, struts), QRect(0, 0, 1920, 1040));
        QCOMPARE(PanelStrut::workArea(tall, tallRoot, struts), tall);
    }

    void panelEdge_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<int>("leftStrip");
        QTest::addColumn<int>("rightStrip");
        QTest::addColumn<int>("bottomStrip");
        QTest::addColumn<ScreenArea::Edge>("edge");

        using Edge = ScreenArea::Edge;
        QTest::newRow("no panel") << leftMonitor << leftMonitor << 0 << 0 << 0 << Edge::None;
        // Each strip is the gap between the frame and the work area on that side. Here the bottom
        // strip is 1080 - 1010 = 70.
        QTest::newRow("bottom") << leftMonitor << QRect(0, 0, 1920, 1010) << 0 << 0 << 70 << Edge::Bottom;
        QTest::newRow("left") << leftMonitor << QRect(64, 0, 1856, 1080) << 64 << 0 << 0 << Edge::Left;
        QTest::newRow("right of a second monitor")
            << rightMonitor << QRect(1920, 0, 1020, 1080) << 0 << 60 << 0 << Edge::Right;
        // Strips of 8 pixels count as no panel, while 9 pixels already do.
        QTest::newRow("hidden panel, 8 pixels") << leftMonitor << QRect(8, 0, 1912, 1080) << 8 << 0 << 0 << Edge::None;
        QTest::newRow("9 pixels") << leftMonitor << QRect(9, 0, 1911, 1080) << 9 << 0 << 0 << Edge::Left;
        // When both a side strip and a bottom strip exist, the side wins.
        QTest::newRow("left before bottom")
            << leftMonitor << QRect(64, 0, 1856, 1040) << 64 << 0 << 40 << Edge::Left;
        QTest::newRow("right before bottom")
            << leftMonitor << QRect(0, 0, 1856, 1040) << 0 << 64 << 40 << Edge::Right;
        // A top strip is not among the measured strips, so a top panel alone gives no edge.
        QTest::newRow("top panel only") << leftMonitor << QRect(0, 28, 1920, 1052) << 0 << 0 << 0 << Edge::None;
        QTest::newRow("monitor above the primary")
            << QRect(0, -1080, 1920, 1080) << QRect(0, -1080, 1920, 1032) << 0 << 0 << 48 << Edge::Bottom;
    }

    void panelEdge()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, workArea);
        QFETCH(int, leftStrip);
        QFETCH(int, rightStrip);
        QFETCH(int, bottomStrip);
        QFETCH(ScreenArea::Edge, edge);
        const ScreenArea area{frame, workArea};
        QCOMPARE(area.leftStrip(), leftStrip);
        QCOMPARE(area.rightStrip(), rightStrip);
        QCOMPARE(area.bottomStrip(), bottomStrip);
        QCOMPARE(area.panelEdge(), edge);
    }

    void fromBottom_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("up");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("expected");

        // The rectangle's y is the area's bottom minus up minus the height: 1080 - 0 - 280 = 800.
        QTest::newRow("bar over a bottom panel, from the frame")
            << leftMonitor << 0 << 0 << QSize(1920, 70 + 210) << QRect(0, 800, 1920, 280);
        // Here y = 1010 - 18 - 52 = 940, and x = 0 + 18.
        QTest::newRow("mark above a bottom panel, from the work area")
            << QRect(0, 0, 1920, 1010) << 18 << 18 << QSize(52, 52) << QRect(18, 940, 52, 52);
        // The offset counts from this monitor's own left edge: x = 1920 + 44 = 1964, and y = 1080
        // - 18 - 52 = 1010.
        QTest::newRow("button bar on a second monitor")
            << QRect(1920, 0, 1080, 1080) << 44 << 18 << QSize(340, 52) << QRect(1964, 1010, 340, 52);
        // The area's bottom is 28 + 1052 = 1080, so the top panel does not shift the result.
        QTest::newRow("under a top panel") << QRect(0, 28, 1920, 1052) << 18 << 18 << QSize(52, 52)
                                           << QRect(18, 1010, 52, 52);
        // This area's bottom is at y 0, so a height of 210 lands at -210.
        QTest::newRow("monitor above and left of the primary")
            << QRect(-1080, -1920, 1080, 1920) << 0 << 0 << QSize(1080, 210) << QRect(-1080, -210, 1080, 210);
        QTest::newRow("full height shade") << QRect(1920, 0, 1080, 1080) << 1080 - 230 << 0 << QSize(230, 1080)
                                           << QRect(2770, 0, 230, 1080);
    }

    void fromBottom()
    {
        QFETCH(QRect, area);
        QFETCH(int, right);
        QFETCH(int, up);
        QFETCH(QSize, size);
        QFETCH(QRect, expected);
        QCOMPARE(ScreenArea::fromBottom(area, right, up, size), expected);
    }

    // On a session without panels, the work area of the primary screen equals its full geometry.
    void offscreenRunsWithoutPanelsOrCompositor()
    {
        const auto windows = WindowSystem::forThisSession();
        const QScreen &screen = *QGuiApplication::primaryScreen();
        QVERIFY(windows->layerAvailable());
        QVERIFY(!windows->compositing());
        QCOMPARE(windows->workArea(screen), screen.geometry());
    }
};

PELMORA_TEST_MAIN(QGuiApplication, TestWorkArea)
#include "tst_WorkArea.moc"
