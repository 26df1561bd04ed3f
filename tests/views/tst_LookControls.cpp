/*
 * Exercises the look panel, the look button and the floating look window through UiFixture. Each
 * test builds a fixture and opens a panel or window on its model. It drives that with simulated
 * clicks, keys and wheel turns, then checks the settings written, the model's signals and the fake
 * outside-click monitor. PanelHost plays the main view that owns the panel and counts the closes
 * its callback reports, and shownLookWindows finds floating windows by object name. The placement
 * and callout tests call the pure geometry helpers directly, with no window at all.
 */
#include "FakeDesktopPictures.h"
#include "FakeOutsideClickMonitor.h"
#include "MemorySettingsStore.h"
#include "UiFixture.h"
#include "desktop/DesktopGeometry.h"
#include "desktop/FloatingLook.h"
#include "desktop/FloatingLookWindow.h"
#include "desktop/LookWindowPlacement.h"
#include "model/WeatherModel.h"
#include "views/CalloutShape.h"
#include "views/ContinuousSlider.h"
#include "views/LookButton.h"
#include "views/LookPanel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QAbstractButton>
#include <QThreadPool>

namespace {

// A host that shows the panel while `open`, as the main view does.
struct PanelHost
{
    // Mirrors whether the host shows the panel; only the close callback clears it.
    bool open = true;
    // Counts calls of the close callback, so a test can check that a close reached the host
    // exactly once, or not at all.
    int closes = 0;
    std::unique_ptr<LookPanel> panel;

    // With withClose false the callback stays empty and the panel has no host. The done and
    // aPanelWithoutHostWatchesNothing tests show that such a panel offers no Done button and
    // installs no outside-click monitor.
    PanelHost(WeatherModel &model, bool withClose = true)
    {
        std::function<void()> close;
        if (withClose)
            close = [this] {
                ++closes;
                open = false;
                panel->hide();
            };
        panel = std::make_unique<LookPanel>(model, 290, close);
    }
    void show()
    {
        panel->show();
        // Keys sent later (Return, Escape) reach the panel only once it is the active window. A
        // failed QVERIFY here returns from show() alone: the failure is recorded, but the calling
        // test carries on.
        panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel.get()));
    }
};

// Looks at every top-level widget, so a floating look window is counted whoever owns it; hidden
// windows are left out, which is how a close shows up in the count.
QList<QWidget *> shownLookWindows()
{
    QList<QWidget *> windows;
    const QWidgetList all = QApplication::topLevelWidgets();
    for (QWidget *widget : all) {
        if (widget->objectName() == u"lookWindow" && widget->isVisible())
            windows.append(widget);
    }
    return windows;
}

// Lets every styling under way finish and hand back its result.
} // namespace

class TestLookControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Row "already Original" stores style 0, which reset leaves alone; row "Black & white" stores
    // 3, which reset must write back to 0 and so restyle once.
    void reset_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("restyles");
        QTest::newRow("already Original") << 0 << 0;
        QTest::newRow("Black & white") << 3 << 1;
    }

    // Reset writes no shade at all and Pelmora's layer in full; it restyles only when the style
    // was not Original already.
    void reset()
    {
        QFETCH(int, style);
        QFETCH(int, restyles);
        UiFixture ui;
        ui.showPicture();
        // The style is written before the panel exists, so the panel starts out showing it.
        ui.model().settings().setValue(Keys::artStyle, style);
        ui.settings().setValue(Keys::layerOpacity, 0.5);
        // The stored style restyles the picture at the end of the turn: that styling is not the reset's.
        QCoreApplication::processEvents();
        settleStylings();
        PanelHost host(ui.model());
        QStringList written;
        // Records keys in the order they are written. The expected list below depends on that
        // order: the three shades, then the layer, and the style last when it changes.
        connect(&ui.settings(), &StoredSettings::changed, &ui.settings(), [&](const QString &key) { written.append(key); });
        QSignalSpy styled(&ui.model(), &WeatherModel::styledChanged);

        QTest::mouseClick(UiFixture::child<QAbstractButton>(*host.panel, u"resetButton"_qs), Qt::LeftButton);
        QStringList expected{u"shadeOverall"_qs, u"shadeEdges"_qs, u"shadeText"_qs, u"layerOpacity"_qs};
        // Style 0 already holds the reset value, so that row writes no artStyle key.
        if (restyles)
            expected.append(u"artStyle"_qs);
        QCOMPARE(written, expected);
        QCOMPARE(ui.settings().value(Keys::shadeEdges), 0.0);
        QCOMPARE(ui.settings().value(Keys::shadeText), 0.0);
        QCOMPARE(ui.settings().value(Keys::layerOpacity), 1.0);
        QCOMPARE(ui.model().settings().value(Keys::artStyle), 0);
        // Styling finishes asynchronously, so the styledChanged count is read only once the
        // stylings settle.
        settleStylings();
        QCOMPARE(styled.count(), restyles);
        // Reset keeps the panel open: the close callback is never called.
        QCOMPARE(host.closes, 0);
    }

    void colorPicker()
    {
        UiFixture ui;
        ui.showPicture();
        // Stores a style that has no entry among the picker's six.
        ui.model().settings().setValue(Keys::artStyle, 9);
        PanelHost host(ui.model());
        auto *picker = UiFixture::child<QComboBox>(*host.panel, u"colorPicker"_qs);
        QCOMPARE(picker->count(), 6);
        QCOMPARE(picker->itemText(5), u"Dark sepia"_qs);
        // An unknown stored style shows as the one the picture is drawn in.
        QCOMPARE(picker->currentText(), u"Vivid"_qs);

        QSignalSpy styled(&ui.model(), &WeatherModel::styledChanged);
        picker->setFocus();
        // One Down step writes style 3 at once. The restyle it starts arrives later, hence the
        // QTRY_COMPARE.
        QTest::keyClick(picker, Qt::Key_Down);
        QCOMPARE(ui.model().settings().value(Keys::artStyle), 3);
        QTRY_COMPARE(styled.count(), 1);
        // A write from outside the panel moves the picker as well: the binding runs both ways.
        ui.model().settings().setValue(Keys::artStyle, 5);
        QCOMPARE(picker->currentText(), u"Dark sepia"_qs);
    }

    // The colour list drops down in a window of its own: dark with light names, as the panel.
    void theColorListIsDark()
    {
        UiFixture ui;
        PanelHost host(ui.model());
        host.show();
        auto *picker = UiFixture::child<QComboBox>(*host.panel, u"colorPicker"_qs);
        // showPopup opens the list in a top-level window of its own, so the grab below takes that
        // window and not the panel.
        picker->showPopup();
        QWidget *list = picker->view()->window();
        QVERIFY(QTest::qWaitForWindowExposed(list));
        const QImage image = list->grab().toImage();
        // The sum of grey levels, up to 255 per pixel, is kept in qint64 so no grab size can
        // overflow it.
        qint64 lightness = 0;
        int brightest = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                lightness += qGray(image.pixel(x, y));
                brightest = std::max(brightest, qGray(image.pixel(x, y)));
            }
        }
        // Example: 90% of pixels at grey 40 and 10% at 230 give a mean of 36 + 23 = 59, below 90,
        // while the 230 pixels pass the check that something is brighter than 200.
        const qint64 mean = lightness / (qint64(image.width()) * image.height());
        QVERIFY2(mean < 90, qPrintable(QString::number(mean)));
        QVERIFY(brightest > 200);
        // Closes the popup so its window does not outlast the test.
        picker->hidePopup();
    }

    // A slider stores its value and follows the setting.
    void shadeSliders()
    {
        UiFixture ui;
        PanelHost host(ui.model());
        // End drives the overall shade to the top of its range, 0.6; Home below drives the layer
        // to the bottom of its range, 0.25.
        QTest::keyClick(UiFixture::child<ContinuousSlider>(*host.panel, u"overallShadeSlider"_qs), Qt::Key_End);
        QCOMPARE(ui.settings().value(Keys::shadeOverall), 0.6);
        QTest::keyClick(UiFixture::child<ContinuousSlider>(*host.panel, u"layerSlider"_qs), Qt::Key_Home);
        QCOMPARE(ui.settings().value(Keys::layerOpacity), 0.25);
        auto *vignette = UiFixture::child<ContinuousSlider>(*host.panel, u"vignetteSlider"_qs);
        // Within a step of the slider.
        QVERIFY(std::abs(vignette->amount() - 0.35) < 1e-4);
        ui.settings().setValue(Keys::shadeEdges, 0.9);
        // A value written from outside is followed exactly, with no rounding to a slider step.
        QCOMPARE(vignette->amount(), 0.9);
        // The text shade starts at 1.0, to within a slider step.
        QVERIFY(std::abs(UiFixture::child<ContinuousSlider>(*host.panel, u"textShadeSlider"_qs)->amount() - 1.0) < 1e-4);
    }

    // A wheel turn passing over the panel changes nothing until the user focuses a control.
    void wheelNeedsTheFocus()
    {
        UiFixture ui;
        ui.showPicture();
        // Non-default starting values, so a wheel turn in either direction would show up as a
        // write.
        ui.settings().setValue(Keys::layerOpacity, 0.6);
        ui.model().settings().setValue(Keys::artStyle, 2);
        PanelHost host(ui.model());
        host.show();
        // Two spies: the settings catch the sliders and the picker, and focusChanged catches the
        // left-right slider, which moves the model's focus.
        QSignalSpy written(&ui.settings(), &StoredSettings::changed);
        QSignalSpy moved(&ui.model(), &WeatherModel::focusChanged);
        const QStringList controls{u"colorPicker"_qs, u"overallShadeSlider"_qs, u"vignetteSlider"_qs,
                                   u"textShadeSlider"_qs,  u"layerSlider"_qs, u"leftRightSlider"_qs};
        for (const QString &name : controls) {
            // One notch each way, so any control that took the wheel would move even if it started
            // at one end.
            for (const int notches : {1, -1})
                UiFixture::turnWheel(UiFixture::child<QWidget>(*host.panel, name), notches);
        }
        QCOMPARE(written.count(), 0);
        QCOMPARE(moved.count(), 0);

        auto *layer = UiFixture::child<ContinuousSlider>(*host.panel, u"layerSlider"_qs);
        // Once the control has Tab focus, the same kind of wheel turn counts.
        layer->setFocus(Qt::TabFocusReason);
        UiFixture::turnWheel(layer, 1);
        QVERIFY(ui.settings().value(Keys::layerOpacity) > 0.6);
        auto *color = UiFixture::child<QComboBox>(*host.panel, u"colorPicker"_qs);
        color->setFocus(Qt::TabFocusReason);
        // A notch of -1 on the picker moves from style 2 to 3, the same way the Down key did.
        UiFixture::turnWheel(color, -1);
        QCOMPARE(ui.model().settings().value(Keys::artStyle), 3);
    }

    void updateWallpaperOnlyWhileActive()
    {
        UiFixture ui;
        ui.showPicture();
        PanelHost host(ui.model());
        host.show();
        auto *update = UiFixture::child<QAbstractButton>(*host.panel, u"updateWallpaperButton"_qs);
        // The update button is hidden until wallpaperActive is true.
        QVERIFY(!update->isVisible());
        // Return does nothing while the button is away.
        QTest::keyClick(host.panel.get(), Qt::Key_Return);
        ui.model().settings().setValue(Keys::wallpaperActive, true);
        QVERIFY(update->isVisible());
        // Return now presses the visible button. That sets the wallpaper and then closes the panel
        // through the host.
        QTest::keyClick(host.panel.get(), Qt::Key_Return);
        QTRY_COMPARE(ui.model().lastWallpaperID(), std::optional<qint64>(7));
        QTRY_COMPARE(host.closes, 1);
        // Exactly one desktop write, which shows the first Return did nothing.
        QCOMPARE(ui.fakes.desktop->log.size(), 1);
    }

    void done()
    {
        UiFixture ui;
        PanelHost hostless(ui.model(), false);
        // With no close callback the panel builds no Done button at all.
        QVERIFY(!hostless.panel->findChild<QAbstractButton *>(u"doneButton"_qs));

        PanelHost host(ui.model());
        host.show();
        QVERIFY(UiFixture::child<QAbstractButton>(*host.panel, u"doneButton"_qs)->isVisible());
        // Escape acts as Done: it goes through the callback, which hides the panel.
        QTest::keyClick(host.panel.get(), Qt::Key_Escape);
        QTRY_COMPARE(host.closes, 1);
        QVERIFY(!host.panel->isVisible());
    }

    // While the panel shows, a click outside the application closes it; the monitor goes with it.
    void outsideClickCloses()
    {
        UiFixture ui;
        PanelHost host(ui.model());
        // Building the panel installs no monitor; showing it does.
        QCOMPARE(ui.fakes.outsideClicks->installedCount(), 0);
        host.show();
        QCOMPARE(ui.fakes.outsideClicks->installedCount(), 1);
        QVERIFY(ui.fakes.outsideClicks->watching);

        // The fake click removes the monitor at once, before the host hears of the close.
        ui.fakes.outsideClicks->click();
        QCOMPARE(ui.fakes.outsideClicks->installedCount(), 0);
        QVERIFY(!ui.fakes.outsideClicks->watching);
        // The host hears of it on the next turn.
        QCOMPARE(host.closes, 0);
        QTRY_COMPARE(host.closes, 1);
        QVERIFY(!host.panel->isVisible());

        // Shown again, it watches again.
        host.show();
        QCOMPARE(ui.fakes.outsideClicks->installedCount(), 1);
        // Destroying a shown panel also removes its monitor.
        host.panel.reset();
        QCOMPARE(ui.fakes.outsideClicks->installedCount(), 0);
    }

    void aPanelWithoutHostWatchesNothing()
    {
        UiFixture ui;
        PanelHost host(ui.model(), false);
        host.show();
        // A hostless panel installs nothing, even when shown and active.
        QCOMPARE(ui.fakes.outsideClicks->installedCount(), 0);
    }

    // In the main view the button is the host's "panel shown".
    void mainViewButtonToggles()
    {
        UiFixture ui;
        LookButton button(ui.model());
        // adjustSize gives the button a real size, so the simulated click lands inside it.
        button.adjustSize();
        QCOMPARE(button.toolTip(), u"Color and shade"_qs);
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(button.isChecked());
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(!button.isChecked());
    }

    // On the desktop a second press closes the window instead of opening another.
    void desktopButtonOpensOrCloses()
    {
        UiFixture ui;
        DesktopGeometry geometry;
        FloatingLook floating(ui.model(), geometry);
        LookButton button(ui.model());
        // Ties the button's clicks to the floating window, so clicks alternate between open and
        // close.
        floating.attach(button, true);
        button.adjustSize();

        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(floating.isOpen());
        QCOMPARE(shownLookWindows().size(), 1);
        QTRY_VERIFY(floating.window()->isActiveWindow());
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(!floating.isOpen());
        QVERIFY(shownLookWindows().isEmpty());
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(shownLookWindows().size(), 1);
        // Opened again from elsewhere, it is still one window.
        floating.open(false);
        QCOMPARE(shownLookWindows().size(), 1);
    }

    // "Done", a click outside the application and closing from outside all take the window away.
    void floatingWindowCloses()
    {
        UiFixture ui;
        DesktopGeometry geometry;
        FloatingLook floating(ui.model(), geometry);
        floating.open(false);
        // The QPointer turns null when the window is deleted, which lets the test tell destroyed
        // from merely hidden.
        QPointer<FloatingLookWindow> window = floating.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // 320 is the width that the placement table below assumes.
        QCOMPARE(window->width(), 320);
        QTest::mouseClick(UiFixture::child<QAbstractButton>(*window, u"doneButton"_qs), Qt::LeftButton);
        QTRY_VERIFY(!floating.isOpen());
        QTRY_VERIFY(window.isNull());

        // In this opening the fake monitor is live: its click closes the window and also
        // uninstalls the monitor.
        floating.open(true);
        QVERIFY(QTest::qWaitForWindowExposed(floating.window()));
        ui.fakes.outsideClicks->click();
        QTRY_VERIFY(!floating.isOpen());
        QCOMPARE(ui.fakes.outsideClicks->installedCount(), 0);

        floating.open(true);
        // close() from outside takes the window and the monitor away at once, with no event turn
        // needed.
        floating.close();
        QVERIFY(shownLookWindows().isEmpty());
        QCOMPARE(ui.fakes.outsideClicks->installedCount(), 0);
    }

    void placement_data()
    {
        QTest::addColumn<QRect>("visible");
        QTest::addColumn<bool>("bar");
        QTest::addColumn<int>("viewMode");
        QTest::addColumn<int>("anchorTop"); // the bar's icon or the mark; -1: unknown
        QTest::addColumn<QPoint>("topLeft");

        // The window is 320 × 600; the visible frame ends 1040 down.
        const QRect frame(0, 0, 1920, 1040);
        // Worked example: with the bar and no icon, top = 1040 - 178 - 600 = 262, and x is 30.
        QTest::newRow("bar") << frame << true << 0 << -1 << QPoint(30, 1040 - 178 - 600);
        // A known icon top of 900 puts the window's bottom 32 above it: 868, so top = 268.
        QTest::newRow("bar above the icon") << frame << true << 0 << 900 << QPoint(30, 900 - 32 - 600);
        QTest::newRow("complete") << frame << false << 0 << -1 << QPoint(48, 1040 - 142 - 600);
        QTest::newRow("simple") << frame << false << 1 << -1 << QPoint(48, 1040 - 208 - 600);
        QTest::newRow("wallpaper") << frame << false << 2 << -1 << QPoint(48, 1040 - 78 - 600);
        QTest::newRow("complete above the mark") << frame << false << 0 << 950 << QPoint(48, 950 - 32 - 600);
        QTest::newRow("simple above the mark") << frame << false << 1 << 950 << QPoint(48, 950 - 32 - 600);
        // Wallpaper mode keeps its own offset of 78 from the frame bottom, whatever the mark says.
        QTest::newRow("wallpaper ignores the mark") << frame << false << 2 << 950 << QPoint(48, 1040 - 78 - 600);
        // A second monitor to the right, under a top panel 30 high.
        const QRect right(1920, 30, 1080, 1000);
        // Offsets are taken from this monitor's own edges: x = 1920 + 48 = 1968, and the bottom =
        // 30 + 1000 = 1030.
        QTest::newRow("right monitor") << right << false << 0 << -1 << QPoint(1968, 1030 - 142 - 600);
        QTest::newRow("right monitor, bar") << right << true << 0 << -1 << QPoint(1950, 1030 - 178 - 600);
    }

    void placement()
    {
        QFETCH(QRect, visible);
        QFETCH(bool, bar);
        QFETCH(int, viewMode);
        QFETCH(int, anchorTop);
        QFETCH(QPoint, topLeft);
        // Any negative anchorTop becomes nullopt, so the placement works with no anchor.
        const std::optional<int> top = anchorTop >= 0 ? std::optional(anchorTop) : std::nullopt;
        QCOMPARE(LookWindowPlacement::topLeft(visible, QSize(320, 600), bar, viewMode, top), topLeft);
    }

    // The window opens where the placement says, from the stored view mode and the known tops.
    void floatingWindowIsPlaced()
    {
        UiFixture ui;
        // simpleView true is view mode 1, which the expected position passes on.
        ui.settings().setValue(Keys::simpleView, true);
        DesktopGeometry geometry;
        geometry.markTop = 500;
        FloatingLook floating(ui.model(), geometry);
        floating.open(false);
        FloatingLookWindow *window = floating.window();
        const QRect visible = window->screen()->availableGeometry();
        QCOMPARE(window->pos(), LookWindowPlacement::topLeft(visible, window->size(), false, 1, geometry.markTop));
        // bottom() is inclusive, so bottom() + 1 is the edge: 500 - 32 = 468, 32 above the mark.
        QCOMPARE(window->geometry().bottom() + 1, 500 - 32);
    }

    void calloutShape_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("inside");
        // 300 × 200 with the arrow at 35, corners of 22 and a tail of 10: the body ends at 290.
        QTest::newRow("body") << QPointF(150, 100) << true;
        // 289.5 lies just inside the body's end at 290, while 293 is past it and outside the
        // arrow's band.
        QTest::newRow("body's right edge") << QPointF(289.5, 100) << true;
        QTest::newRow("beside the body, below the arrow") << QPointF(293, 100) << false;
        // (2, 2) falls in the cut-away part of the 22 corner, while (22, 22), the curve's centre,
        // is inside.
        QTest::newRow("rounded corner") << QPointF(2, 2) << false;
        QTest::newRow("inside the corner's curve") << QPointF(22, 22) << true;
        QTest::newRow("arrow near its tip") << QPointF(298, 35) << true;
        QTest::newRow("arrow at its base") << QPointF(291, 30) << true;
        // The arrow centres on y 35 and narrows toward its tip, so at x 295 both 28 and 42 fall
        // outside it.
        QTest::newRow("above the arrow") << QPointF(295, 28) << false;
        QTest::newRow("below the arrow") << QPointF(295, 42) << false;
    }

    void calloutShape()
    {
        QFETCH(QPointF, point);
        QFETCH(bool, inside);
        // The arguments are the rect, arrow position, corner radius and tail length, matching the
        // table's comment.
        QCOMPARE(CalloutShape::path(QRectF(0, 0, 300, 200), 35, 22, 10).contains(point), inside);
    }
};

PELMORA_TEST_MAIN(QApplication, TestLookControls)
#include "tst_LookControls.moc"
