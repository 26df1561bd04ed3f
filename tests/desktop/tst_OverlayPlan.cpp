/*
 * Checks OverlayPlan::make against a table of screen frames, work areas, stored settings and the
 * live-desktop and compositing flags. Each row fills an in-memory settings store, reads
 * OverlayPlan::Settings from it, sets the two flags by hand, and pairs each frame with its work
 * area into an OverlayPlan::Screen. The planned windows are then printed as one line by describe
 * and compared as text, so a row states the whole plan, in order, at once.
 */
#include "MemorySettingsStore.h"
#include "TestSupport.h"
#include "desktop/OverlayPlan.h"
#include "model/StoredSettings.h"

#include <QtTest>

namespace {

using Kind = OverlayPlan::Kind;
using Edge = ScreenArea::Edge;

// The plan as one line: "screen kind rect [edge] [inset]; …".
QString describe(const OverlayPlan &plan)
{
    QStringList windows;
    for (const OverlayPlan::Window &w : plan.windows) {
        QString line = QString::number(w.screen) + u' ';
        switch (w.kind) {
        case Kind::DockShade: {
            // Indexed by the edge's integer value, so these names must follow the order of
            // ScreenArea::Edge.
            const char *edges[] = {"none", "left", "right", "bottom"};
            line += u"shade "_qs + rectText(w.rect) + u' ' + QLatin1String(edges[int(w.edge)]);
            break;
        }
        case Kind::InfoBar:
            line += u"bar "_qs + rectText(w.rect) + u" inset "_qs + QString::number(w.dockInset);
            break;
        case Kind::CornerMark:
            line += u"mark "_qs + rectText(w.rect);
            break;
        }
        windows.append(line);
    }
    // An empty plan joins to an empty string, which is what the rows that expect QString() rely
    // on.
    return windows.join(u"; "_qs);
}

// The frame of every single-screen row.
const QRect full(0, 0, 1920, 1080);

} // namespace

class TestOverlayPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plan_data()
    {
        QTest::addColumn<QList<QRect>>("frames");
        QTest::addColumn<QList<QRect>>("workAreas");
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<bool>("liveDesktopOn");
        QTest::addColumn<bool>("compositing");
        QTest::addColumn<QString>("expected");

        // Each work area gives its panel's size by what it leaves out of the 1920x1080 frame: 40
        // pixels at the bottom, or 60 at the left or at the right.
        const QList<QRect> one{full};
        const QList<QRect> bottomPanel{QRect(0, 0, 1920, 1040)};
        const QList<QRect> leftPanel{QRect(60, 0, 1860, 1080)};
        const QList<QRect> rightPanel{QRect(0, 0, 1860, 1080)};
        const QVariantMap active{{u"wallpaperActive"_qs, true}};
        const auto with = [&](QVariantMap values) {
            values.insert(u"wallpaperActive"_qs, true);
            return values;
        };

        // The bar grows by the panel: 210 high without one, 250 here (1080 − 830), with the 40 the
        // panel takes as its inset.
        QTest::newRow("bottom panel, bar shown: no shade")
            << one << bottomPanel << active << false << true << u"0 bar 0,830 1920x250 inset 40"_qs;
        QTest::newRow("bottom panel, bar hidden: shade and mark")
            << one << bottomPanel << with({{u"infoBarHidden"_qs, true}}) << false << true
            << u"0 shade 0,870 1920x210 bottom; 0 mark 18,970 52x52"_qs;
        QTest::newRow("left panel") << one << leftPanel << active << false << true
                                    << u"0 shade 0,0 230x1080 left; 0 bar 0,870 1920x210 inset 0"_qs;
        QTest::newRow("right panel") << one << rightPanel << active << false << true
                                     << u"0 shade 1690,0 230x1080 right; 0 bar 0,870 1920x210 inset 0"_qs;
        // Eight pixels count as no panel, so there is no shade; the mark still keeps 18 pixels
        // above the work area's bottom: 1072 − 18 − 52 = 1002.
        QTest::newRow("panel gap of 8 is a hidden panel")
            << one << QList<QRect>{QRect(0, 0, 1920, 1072)} << with({{u"infoBarHidden"_qs, true}}) << false
            << true << u"0 mark 18,1002 52x52"_qs;
        QTest::newRow("left gap of 8") << one << QList<QRect>{QRect(8, 0, 1912, 1080)} << active << false << true
                                       << u"0 bar 0,870 1920x210 inset 0"_qs;
        QTest::newRow("dockShade as text counts as on")
            << one << leftPanel << with({{u"dockShade"_qs, u"blue"_qs}}) << false << true
            << u"0 shade 0,0 230x1080 left; 0 bar 0,870 1920x210 inset 0"_qs;
        QTest::newRow("dockShade false") << one << leftPanel << with({{u"dockShade"_qs, false}}) << false << true
                                         << u"0 bar 0,870 1920x210 inset 0"_qs;
        QTest::newRow("dockShade false as text")
            << one << leftPanel << with({{u"dockShade"_qs, u"false"_qs}}) << false << true
            << u"0 bar 0,870 1920x210 inset 0"_qs;
        QTest::newRow("pill hidden with the bar shown changes nothing")
            << one << bottomPanel << with({{u"wallpaperPillHidden"_qs, true}}) << false << true
            << u"0 bar 0,830 1920x250 inset 40"_qs;
        QTest::newRow("pill hidden, bar hidden: the shade alone")
            << one << bottomPanel << with({{u"wallpaperPillHidden"_qs, true}, {u"infoBarHidden"_qs, true}})
            << false << true << u"0 shade 0,870 1920x210 bottom"_qs;
        QTest::newRow("Wallpaper mode: mark, and no shade over a bottom panel")
            << one << bottomPanel << with({{u"wallpaperMode"_qs, true}}) << false << true
            << u"0 mark 18,970 52x52"_qs;
        // Without a compositor the left shade of the "left panel" row is dropped while the bar
        // stays.
        QTest::newRow("no compositor: no shade") << one << leftPanel << active << false << false
                                                 << u"0 bar 0,870 1920x210 inset 0"_qs;
        QTest::newRow("live desktop on: nothing") << one << leftPanel << active << true << true << QString();
        QTest::newRow("wallpaper not active: nothing") << one << leftPanel << QVariantMap() << false << true
                                                       << QString();

        // A second screen on the right, with a panel at its bottom.
        const QList<QRect> two{full, QRect(1920, 0, 1080, 1920)};
        // Screen 1's work area ends 48 short of its 1920-high frame, so its bar is 210 + 48 = 258
        // high at y 1662, with inset 48.
        QTest::newRow("two screens, a bar over each panel")
            << two << QList<QRect>{full, QRect(1920, 0, 1080, 1872)} << active << false << true
            << u"0 bar 0,870 1920x210 inset 0; 1 bar 1920,1662 1080x258 inset 48"_qs;
        // Marks sit 18 inside each work area: 60 + 18 = 78 and 1080 − 70 = 1010 on screen 0, 1920
        // + 18 = 1938 and 1872 − 70 = 1802 on screen 1.
        QTest::newRow("two screens, marks in each work area")
            << two << QList<QRect>{QRect(60, 0, 1860, 1080), QRect(1920, 0, 1080, 1872)}
            << with({{u"infoBarHidden"_qs, true}}) << false << true
            << u"0 shade 0,0 230x1080 left; 0 mark 78,1010 52x52; "
               u"1 shade 1920,1702 1080x218 bottom; 1 mark 1938,1802 52x52"_qs;
    }

    void plan()
    {
        QFETCH(QList<QRect>, frames);
        QFETCH(QList<QRect>, workAreas);
        QFETCH(QVariantMap, stored);
        QFETCH(bool, liveDesktopOn);
        QFETCH(bool, compositing);
        QFETCH(QString, expected);

        // Going through a store lets Settings::read do the parsing, so text values such as "blue"
        // or "false" for dockShade are read as a stored value would be.
        MemorySettingsStore store;
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            store.setValue(it.key(), it.value());
        StoredSettings settings(store);
        OverlayPlan::Settings read = OverlayPlan::Settings::read(settings);
        // Set after the read, so each row decides these two flags whatever the store holds.
        read.liveDesktopOn = liveDesktopOn;
        read.compositing = compositing;
        QList<OverlayPlan::Screen> screens;
        // frames and workAreas are paired by index, so every row must give both lists the same
        // length.
        for (qsizetype i = 0; i < frames.size(); ++i)
            screens.append(OverlayPlan::Screen{{frames[i], workAreas[i]}});

        const OverlayPlan plan = OverlayPlan::make(screens, read);
        QCOMPARE(describe(plan), expected);
    }
};

PELMORA_TEST_MAIN(QCoreApplication, TestOverlayPlan)

#include "tst_OverlayPlan.moc"
