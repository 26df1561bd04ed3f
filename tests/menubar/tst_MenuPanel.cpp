/*
 * Drives MenuPanel and PanelPopup on a UiFixture with a recording desktop layer, and checks what
 * they show and what their controls do. The Panel helper builds a shown panel over seven actions
 * that append their names to one log. The panel's close request appends "close" to the same log,
 * so each test reads both which action ran and its order against the close. Tests change the
 * fixture's model, settings, clock or layer, then check named children by visibility or text.
 * cutOrCrowded checks the geometry of the plain buttons at the foot of the panel.
 */
#include "FakeClock.h"
#include "FakeWindowSystem.h"
#include "RecordingDesktopLayer.h"
#include "UiFixture.h"
#include "menubar/MenuPanel.h"
#include "menubar/PanelBackdrop.h"
#include "menubar/PanelPicture.h"
#include "menubar/PanelPopup.h"
#include "menubar/PanelRangeBar.h"
#include "menubar/PanelTextButton.h"
#include "menubar/PanelTile.h"
#include "display/Formatting.h"
#include "model/DesktopLayer.h"
#include "model/WeatherModel.h"
#include "views/LineLabel.h"
#include "views/MinuteTicker.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>

namespace {

// The panel on fakes, shown, with actions that note their names in `log`, as does the panel's
// request to close.
struct Panel
{
    // The actions are made before the panel because MenuPanel takes them at construction; `owner`
    // parents each action and is the context of each connection, so actions and loggers go
    // together.
    Panel()
    {
        const auto make = [this](const QString &name) {
            auto *action = new QAction(&owner);
            QObject::connect(action, &QAction::triggered, &owner, [this, name] { log.append(name); });
            return action;
        };
        actions = {make(u"openMainWindow"_qs), make(u"openSettings"_qs),    make(u"fullScreen"_qs),
                   make(u"anotherWallpaper"_qs), make(u"wallpaperOff"_qs), make(u"checkForUpdates"_qs),
                   make(u"quit"_qs)};
        view = std::make_unique<MenuPanel>(ui.model(), ui.settings(), actions);
        QObject::connect(view.get(), &MenuPanel::closeRequested, &owner, [this] { log.append(u"close"_qs); });
    }

    // Installs nullptr in place of the recording layer that the `layer` member installed, so that
    // layer does not carry over into the next test.
    ~Panel() { DesktopLayer::install(nullptr); }

    void show()
    {
        view->show();
        // Waits until the window system exposes the panel, so sizes, layouts and grabs read
        // afterwards are those of the shown panel.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }

    template<typename T = QWidget>
    T *child(const QString &name) const
    {
        return UiFixture::child<T>(*view, name);
    }
    // isVisibleTo asks whether the child shows relative to the panel: true when neither it nor any
    // widget between it and the panel is hidden, whatever the panel's own state.
    bool shows(const QString &name) const { return child(name)->isVisibleTo(view.get()); }
    QString text(const QString &name) const { return child<LineLabel>(name)->text(); }
    void click(const QString &name) const { QTest::mouseClick(child(name), Qt::LeftButton); }

    UiFixture ui;
    // Installed as this member is initialised, before `view` is built; tests set its `live` flag
    // and read the `calls` it recorded.
    RecordingDesktopLayer &layer = RecordingDesktopLayer::install();
    QObject owner;
    PanelActions actions;
    QStringList log;
    std::unique_ptr<MenuPanel> view;
};

// The plain buttons at the foot of the panel that show a title cut short, stand partly outside
// the panel's content, or overlap another.
QStringList cutOrCrowded(const Panel &p)
{
    QStringList faults;
    QList<QRect> taken;
    // The content area is the panel's contents rect less its layout's margins, in panel
    // coordinates; every shown button must lie wholly inside it.
    const QRect content = p.view->contentsRect().marginsRemoved(p.view->layout()->contentsMargins());
    const QList<PanelTextButton *> buttons = p.view->findChildren<PanelTextButton *>();
    for (const PanelTextButton *button : buttons) {
        // Hidden buttons are skipped, so a button that the current state hides is never reported
        // as cut or overlapping.
        if (!button->isVisibleTo(p.view.get()))
            continue;
        const QRect frame(button->mapTo(p.view.get(), QPoint(0, 0)), button->size());
        // A title counts as cut when eliding it to the button's width changes it: a title wider
        // than the button comes back ending in an ellipsis and differs from text().
        const QString shown = QFontMetricsF(button->font()).elidedText(button->text(), Qt::ElideRight, button->width());
        if (shown != button->text() || !content.contains(frame))
            faults.append(button->text());
        // Each frame is checked against all earlier ones, so an overlapping pair is reported once,
        // under the later button's title with " overlaps" appended.
        for (const QRect &other : std::as_const(taken)) {
            if (other.intersects(frame))
                faults.append(button->text() + u" overlaps"_qs);
        }
        taken.append(frame);
    }
    return faults;
}

// Takes the overview by value, so the model's own overview stays as it is until the copy is passed
// back through setOverview.
Overview withoutDays(Overview overview)
{
    overview.days.clear();
    return overview;
}

QImage plain(QColor colour)
{
    // One colour fills the whole image, so whatever part the thumbnail shows, its centre pixel has
    // that colour.
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class TestMenuPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withForecast()
    {
        Panel p;
        // Two of the five zones are unknown; the three clock rows checked below, Paris first, are
        // what remains of it.
        p.ui.settings().setValue(Keys::worldClocks, u"Europe/Paris,Mars/Base,Asia/Tokyo,Moon/Crater,UTC"_qs);
        p.show();

        QCOMPARE(p.text(u"placeText"_qs), u"Berlin"_qs);
        QVERIFY(p.shows(u"locationSymbol"_qs));
        // While a forecast is present, the status label stays hidden.
        QVERIFY(!p.shows(u"statusText"_qs));
        // The fixture's forecast: 11.4 °C, feels like 8.9 °C, code 3.
        QCOMPARE(p.text(u"temperatureText"_qs), temperatureString(11.4));
        QCOMPARE(p.text(u"conditionText"_qs), u"Cloudy"_qs);
        const DaySlot day = p.ui.model().overview()->days.first();
        QCOMPARE(p.text(u"highLowText"_qs), u"H %1  L %2"_qs.arg(temperatureString(day.high), temperatureString(day.low)));
        QCOMPARE(p.child<QLabel>(u"rainLine"_qs)->text(), p.ui.model().rainSummary());
        QCOMPARE(p.text(u"feelsLikeText"_qs), u"Feels like "_qs + temperatureString(8.9));
        // The bar spans from the lower of the feels-like and the day's low to the higher of the
        // temperature and the day's high; the fraction is where 11.4 falls in that span.
        QCOMPARE(p.child<PanelRangeBar>(u"rangeBar"_qs)->fraction(),
                 (11.4 - std::min(8.9, day.low)) / (std::max(11.4, day.high) - std::min(8.9, day.low)));
        // Six hour cells, the most shownHours keeps: its own tests cut ten qualifying hours to
        // six.
        QCOMPARE(p.view->findChildren<QWidget *>(u"hourCell"_qs).size(), 6);
        // Unknown zones are dropped before the clocks are counted.
        QCOMPARE(p.view->findChildren<QWidget *>(u"clockRow"_qs).size(), 3);
        QCOMPARE(p.view->findChildren<LineLabel *>(u"clockCity"_qs).first()->text(), u"Paris"_qs);
        QVERIFY(p.shows(u"clocksDivider"_qs));
        QCOMPARE(p.text(u"pictureTitle"_qs), u"Today's painting"_qs);
        // With no painting set, the details line is empty and the title reads the text checked
        // above.
        QCOMPARE(p.text(u"pictureDetails"_qs), QString());
        // The width is fixed at panelWidth, whatever the content.
        QCOMPARE(p.view->width(), MenuPanel::panelWidth);
    }

    // What shows as the model lacks one thing after another.
    void states_data()
    {
        // `state` encodes what the model lacks: 0 no overview with empty place and status, 1 no
        // overview but a place and a status, 2 an overview with no days, 3 no slots; `shown` and
        // `absent` are object names checked with isVisibleTo.
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("absent");

        const QStringList forecast{u"temperatureText"_qs, u"conditionColumn"_qs, u"rainLine"_qs, u"todayDivider"_qs,
                                   u"hoursDivider"_qs,    u"hourlyRow"_qs};
        QTest::newRow("no forecast, no place, no status")
            << 0 << QStringList{u"statusText"_qs}
            << forecast + QStringList{u"locationSymbol"_qs, u"todayBlock"_qs, u"clocksDivider"_qs, u"panelClocks"_qs};
        QTest::newRow("no forecast, a status") << 1 << QStringList{u"statusText"_qs, u"locationSymbol"_qs}
                                               << forecast + QStringList{u"todayBlock"_qs};
        // With the days removed, the forecast parts stay but the today block and its high and low
        // go.
        QTest::newRow("no days") << 2 << forecast << QStringList{u"todayBlock"_qs, u"highLowText"_qs, u"statusText"_qs};
        // Even without slots the whole forecast shows, hourly row and today block included; only
        // the status stays hidden.
        QTest::newRow("no slots") << 3 << forecast + QStringList{u"todayBlock"_qs, u"highLowText"_qs}
                                  << QStringList{u"statusText"_qs};
    }

    void states()
    {
        QFETCH(int, state);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absent);
        Panel p;
        WeatherModel &model = p.ui.model();
        // States 0 and 1 drop the overview; 0 also empties place and status so their fallbacks
        // show, while 1 sets both.
        if (state <= 1) {
            model.setOverview(std::nullopt);
            model.setPlace(state == 0 ? QString() : u"Berlin"_qs);
            model.setStatus(state == 0 ? QString() : u"Finding you…"_qs);
        }
        if (state == 2)
            model.setOverview(withoutDays(*model.overview()));
        if (state == 3)
            model.setSlots({});
        p.show();

        for (const QString &name : shown)
            QVERIFY2(p.shows(name), qPrintable(name));
        for (const QString &name : absent)
            QVERIFY2(!p.shows(name), qPrintable(name));
        if (state == 0) {
            // With no place, placeText falls back to "Pelmora"; with no status, the status label
            // reads "Loading…".
            QCOMPARE(p.text(u"placeText"_qs), u"Pelmora"_qs);
            QCOMPARE(p.child<QLabel>(u"statusText"_qs)->text(), u"Loading…"_qs);
        }
        if (state == 1)
            QCOMPARE(p.child<QLabel>(u"statusText"_qs)->text(), u"Finding you…"_qs);
        // With no slots, the rain line still shows the model's rainSummary.
        if (state == 3)
            QCOMPARE(p.child<QLabel>(u"rainLine"_qs)->text(), model.rainSummary());
    }

    void picture()
    {
        Panel p;
        // Title, artist and date are set; the details line joins artist and date with " · ".
        Painting painting;
        painting.id = 3;
        painting.title = u"Harvest"_qs;
        painting.artist = u"Pieter Bruegel"_qs;
        painting.date = u"1565"_qs;
        p.ui.model().setPainting(painting);
        p.show();
        auto *row = p.child<PanelPicture>(u"pictureRow"_qs);
        auto thumbnailCentre = [&] {
            // grab() renders in device pixels, so the thumbnail's centre, in widget units, is
            // scaled by devicePixelRatioF: at a ratio of 2 a centre of (40, 30) reads pixel (80,
            // 60).
            return row->grab().toImage().pixelColor(row->thumbnailRect().center() * row->devicePixelRatioF());
        };

        // Not loaded yet: the pale square, and no picture behind the panel.
        QCOMPARE(p.text(u"pictureTitle"_qs), u"Harvest"_qs);
        QCOMPARE(p.text(u"pictureDetails"_qs), u"Pieter Bruegel · 1565"_qs);
        const QColor pale = thumbnailCentre();
        QVERIFY(p.view->backdrop()->blurredPicture().isNull());

        // The spy is attached before the image is set, so the blurReady caused by this image is
        // counted.
        QSignalSpy blurred(p.view->backdrop(), &PanelBackdrop::blurReady);
        p.ui.model().setImage(plain(QColor(200, 30, 30)));
        const QColor shown = thumbnailCentre();
        // The placeholder must be unlike the red picture: its red and green are within 10 of each
        // other, and its red is below 120.
        QVERIFY2(qAbs(pale.red() - pale.green()) < 10 && pale.red() < 120, qPrintable(pale.name()));
        QVERIFY2(qAbs(shown.red() - 200) < 4 && qAbs(shown.green() - 30) < 4, qPrintable(shown.name()));
        // The blur arrives later than the thumbnail, so the test waits for its signal and only
        // then finds the blurred picture set.
        QVERIFY(blurred.wait());
        QVERIFY(!p.view->backdrop()->blurredPicture().isNull());

        // Built again, or shown again, at the same size: the blur is not made again.
        p.ui.model().setPlace(u"Hamburg"_qs);
        p.view->hide();
        p.view->show();
        p.view->repaint();
        // A blur started here would end well within this.
        QVERIFY(!blurred.wait(500));
        // Still exactly one blur, the one from the red image.
        QCOMPARE(blurred.size(), 1);
        // Another picture is blurred once.
        p.ui.model().setImage(plain(QColor(30, 30, 200)));
        QVERIFY(blurred.wait());
        QCOMPARE(blurred.size(), 2);
    }

    void blur()
    {
        // Left half white, right half black.
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(Qt::black);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                image.setPixel(x, y, qRgb(255, 255, 255));
        // Covering 200 by 200 needs no scaling for a height of 200, so output x 0 to 199 comes
        // from source x 100 to 299: x 100 reads the white-black edge at 200, x 70 reads white at
        // 170, x 130 reads black at 230.
        const QImage blurred = PanelBackdrop::blurred(image, QSize(200, 200), PanelBackdrop::blurRadius);

        QCOMPARE(blurred.size(), QSize(200, 200));
        // Filled around the centre: the middle column of the picture is the blurred edge.
        QVERIFY(qAbs(qRed(blurred.pixel(100, 100)) - 128) < 20);
        QVERIFY(qRed(blurred.pixel(70, 100)) > 230);
        QVERIFY(qRed(blurred.pixel(130, 100)) < 25);
        // The edges fade: nothing lies beyond them.
        QCOMPARE(qAlpha(blurred.pixel(60, 100)), 255);
        // At x 60 the pixel is fully opaque, while at x 0 its alpha must be below 200.
        QVERIFY(qAlpha(blurred.pixel(0, 100)) < 200);
        // A null image gives a null result.
        QVERIFY(PanelBackdrop::blurred(QImage(), QSize(200, 200), 10).isNull());
    }

    // Where the desktop cannot hold the live desktop, the tile is off, says why, and a click on it
    // leaves the panel open.
    void liveDesktopTile_data()
    {
        // Off and available: the tile reads "Full screen" and its click triggers fullScreen, then
        // close. On: it reads "Window", stops the live desktop through the layer and closes.
        // Unavailable: nothing is logged and the panel stays open.
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("log");

        QTest::newRow("off") << false << true << u"Full screen"_qs << QStringList{u"fullScreen"_qs, u"close"_qs};
        QTest::newRow("on") << true << true << u"Window"_qs << QStringList{u"close"_qs};
        QTest::newRow("unavailable") << false << false << u"Full screen"_qs << QStringList{};
    }

    void liveDesktopTile()
    {
        QFETCH(bool, on);
        QFETCH(bool, available);
        Panel p;
        p.layer.live = on;
        // Availability comes from the fullScreen action's enabled state and the reason from its
        // tooltip, which the tile shows only while disabled.
        p.actions.fullScreen->setEnabled(available);
        p.actions.fullScreen->setToolTip(u"Not on this desktop."_qs);
        bool liveAtClose = on;
        // Connected after Panel's own close logger; it records the layer's `live` at the moment of
        // closing, and if the panel never closes it keeps its start value `on`, which is false in
        // the one row where that happens.
        QObject::connect(p.view.get(), &MenuPanel::closeRequested, &p.owner, [&] { liveAtClose = p.layer.live; });
        p.show();
        auto *tile = p.child<PanelTile>(u"liveDesktopTile"_qs);
        QTEST(tile->text(), "title");
        QCOMPARE(tile->isEnabled(), available);
        QCOMPARE(tile->toolTip(), available ? QString() : u"Not on this desktop."_qs);
        p.click(u"liveDesktopTile"_qs);
        QTEST(p.log, "log");
        // Only the "on" row reaches the layer, with a single stopLiveDesktop.
        QCOMPARE(p.layer.calls, on ? QStringList{u"stopLiveDesktop"_qs} : QStringList{});
        // The live desktop was off before the panel went.
        QVERIFY(!liveAtClose);
    }

    // The tiles follow the live desktop and the overlay flags while the panel is open, whoever
    // changes them (a URL command, the desktop's menus).
    void followsWhileOpen()
    {
        Panel p;
        // The wallpaper is turned on so that turnOffWallpaperButton is shown, and can be seen to
        // hide later.
        p.ui.model().settings().setValue(Keys::wallpaperActive, true);
        p.show();
        auto *tile = p.child<PanelTile>(u"liveDesktopTile"_qs);
        QCOMPARE(tile->text(), u"Full screen"_qs);
        // Calls made on the layer itself, not through the panel, update the open tile's title and
        // symbol.
        p.layer.startLiveDesktop();
        QCOMPARE(tile->text(), u"Window"_qs);
        QCOMPARE(tile->symbol(), u"arrow.down.right.and.arrow.up.left"_qs);
        p.layer.stopLiveDesktop();
        QCOMPARE(tile->text(), u"Full screen"_qs);
        QCOMPARE(tile->symbol(), u"arrow.up.left.and.arrow.down.right"_qs);

        // The corner mark button needs both the info bar and the pill hidden; each step flips one
        // flag and checks that the button follows.
        QVERIFY(!p.shows(u"showCornerMarkButton"_qs));
        p.ui.settings().setValue(Keys::infoBarHidden, true);
        QVERIFY(!p.shows(u"showCornerMarkButton"_qs));
        p.ui.settings().setValue(Keys::wallpaperPillHidden, true);
        QVERIFY(p.shows(u"showCornerMarkButton"_qs));
        p.ui.settings().setValue(Keys::infoBarHidden, false);
        QVERIFY(!p.shows(u"showCornerMarkButton"_qs));
        p.ui.model().settings().setValue(Keys::wallpaperActive, false);
        QVERIFY(!p.shows(u"turnOffWallpaperButton"_qs));

        // Hidden, it follows nothing, and shows what is true when it opens again.
        p.view->hide();
        p.layer.startLiveDesktop();
        QCOMPARE(tile->text(), u"Full screen"_qs);
        p.view->show();
        // Shown again, the tile reads the layer's current state.
        QCOMPARE(tile->text(), u"Window"_qs);
    }

    // The clocks show the time of each zone and move on at every minute while the panel shows.
    void clocksTick()
    {
        Panel p;
        p.ui.settings().setValue(Keys::worldClocks, u"Asia/Tokyo"_qs);
        // At 10:14:59 UTC, Tokyo at UTC+9 reads 19:14, shown in 12-hour form with a narrow
        // no-break space before PM.
        p.ui.fakes.clock->set(QDateTime(QDate(2026, 3, 20), QTime(10, 14, 59), Qt::UTC));
        p.show();
        QCOMPARE(p.text(u"clockTime"_qs), u"7:14\u202FPM"_qs);
        // The clock moves to 10:15:00 and the shared ticker's minuteStarted is emitted by hand;
        // the label then reads 7:15.
        p.ui.fakes.clock->advance(std::chrono::seconds(1));
        Q_EMIT MinuteTicker::shared().minuteStarted();
        QCOMPARE(p.text(u"clockTime"_qs), u"7:15\u202FPM"_qs);
    }

    void wallpaperTile()
    {
        Panel p;
        p.ui.showPicture();
        p.show();
        p.click(u"wallpaperTile"_qs);
        // First click, wallpaper off: the tile sets the picture the fixture shows, ID 7, polled
        // because the set may land later; wallpaperActive turns on, and no action runs and no
        // close is logged.
        QTRY_COMPARE(p.ui.model().lastWallpaperID(), std::optional<qint64>(7));
        QVERIFY(p.ui.model().settings().value(Keys::wallpaperActive));
        QCOMPARE(p.log, QStringList{});

        // Second click, wallpaper on: it triggers anotherWallpaper, and the panel stays visible.
        p.click(u"wallpaperTile"_qs);
        QCOMPARE(p.log, QStringList{u"anotherWallpaper"_qs});
        QVERIFY(p.view->isVisible());
    }

    void showCornerMark_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("infoBarHidden");
        QTest::addColumn<bool>("pillHidden");

        // The button is offered only in "both hidden", where the wallpaper is active and both
        // flags are set; each other row turns off exactly one condition.
        QTest::newRow("inactive") << false << true << true;
        QTest::newRow("info bar shown") << true << false << true;
        QTest::newRow("mark not hidden") << true << true << false;
        QTest::newRow("both hidden") << true << true << true;
    }

    void showCornerMark()
    {
        QFETCH(bool, active);
        QFETCH(bool, infoBarHidden);
        QFETCH(bool, pillHidden);
        Panel p;
        p.ui.model().settings().setValue(Keys::wallpaperActive, active);
        p.ui.settings().setValue(Keys::infoBarHidden, infoBarHidden);
        p.ui.settings().setValue(Keys::wallpaperPillHidden, pillHidden);
        p.show();

        QCOMPARE(p.shows(u"turnOffWallpaperButton"_qs), active);
        const bool offered = active && infoBarHidden && pillHidden;
        QCOMPARE(p.shows(u"showCornerMarkButton"_qs), offered);
        // Polled because the layout may settle after showing; any shown footer button that is cut,
        // lies outside the content or overlaps another fails the row.
        QTRY_COMPARE(cutOrCrowded(p), QStringList());
        if (!offered)
            return;
        // The click clears wallpaperPillHidden, asks the layer to showOverlays, hides the button
        // and leaves the panel open.
        p.click(u"showCornerMarkButton"_qs);
        QCOMPARE(p.ui.settings().value(Keys::wallpaperPillHidden), false);
        QCOMPARE(p.layer.calls, QStringList{u"showOverlays"_qs});
        QVERIFY(!p.shows(u"showCornerMarkButton"_qs));
        QVERIFY(p.view->isVisible());
    }

    void actions_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("log");

        // Controls that open a window log "close" before their action; turning the wallpaper off
        // and quitting log only their action.
        QTest::newRow("Open") << u"openTile"_qs << QStringList{u"close"_qs, u"openMainWindow"_qs};
        QTest::newRow("picture row") << u"pictureRow"_qs << QStringList{u"close"_qs, u"openMainWindow"_qs};
        QTest::newRow("Settings") << u"settingsTile"_qs << QStringList{u"close"_qs, u"openSettings"_qs};
        QTest::newRow("Turn off wallpaper") << u"turnOffWallpaperButton"_qs << QStringList{u"wallpaperOff"_qs};
        QTest::newRow("Check for Updates") << u"checkForUpdatesButton"_qs
                                           << QStringList{u"close"_qs, u"checkForUpdates"_qs};
        QTest::newRow("Quit") << u"quitButton"_qs << QStringList{u"quit"_qs};
    }

    void actions()
    {
        QFETCH(QString, control);
        Panel p;
        // With the wallpaper on, turnOffWallpaperButton is shown and can be clicked.
        p.ui.model().settings().setValue(Keys::wallpaperActive, true);
        p.show();
        p.click(control);
        QTEST(p.log, "log");
    }

    // The switch follows autoWallpaper both ways: a change to the setting checks it, and a click
    // writes false back, with no action triggered and no close.
    void autoWallpaperSwitch()
    {
        Panel p;
        p.show();
        auto *toggle = p.child<QAbstractButton>(u"autoWallpaperSwitch"_qs);
        QVERIFY(!toggle->isChecked());
        p.ui.settings().setValue(Keys::autoWallpaper, true);
        QVERIFY(toggle->isChecked());
        p.click(u"autoWallpaperSwitch"_qs);
        QCOMPARE(p.ui.model().settings().value(Keys::autoWallpaper), false);
        QCOMPARE(p.log, QStringList{});
    }

    // The popup closes when an action asks; elsewhere than X11 it is a tool window that closes
    // when the application loses activation.
    void popup()
    {
        UiFixture ui;
        QAction action;
        // The same action fills all seven slots; only whether the popup hides after openTile is
        // checked.
        const PanelActions actions{&action, &action, &action, &action, &action, &action, &action};
        for (bool grab : {false, true}) {
            // With popupGrab the popup is a Qt::Popup, without it a Qt::Tool window.
            ui.fakes.windows->popupGrab = grab;
            PanelPopup popup(ui.model(), ui.settings(), actions);
            QCOMPARE(popup.windowType(), grab ? Qt::Popup : Qt::Tool);
            // The icon rectangle is empty, so placement works from the point (200, 10) alone, as
            // in the cursor rows of the placement tests.
            popup.openAt(QRect(), QPoint(200, 10));
            QVERIFY(QTest::qWaitForWindowExposed(&popup));
            QCOMPARE(popup.size(), popup.panel()->size());
            // Laid out for what it shows now, not for the empty panel it was made as.
            auto *title = UiFixture::child<LineLabel>(popup, u"pictureTitle"_qs);
            QCOMPARE(title->text(), u"Today's painting"_qs);
            // The title's width matches its size hint for the text it shows now.
            QCOMPARE(title->width(), title->sizeHint().width());
            // The popup keeps at least 8 pixels from the top of the screen.
            QVERIFY(popup.geometry().top() >= 8);
            // Clicking openTile makes the panel ask to close, and the popup then hides.
            QTest::mouseClick(UiFixture::child<QWidget>(popup, u"openTile"_qs), Qt::LeftButton);
            QVERIFY(!popup.isVisible());
        }
    }
};

PELMORA_TEST_MAIN(QApplication, TestMenuPanel)
#include "tst_MenuPanel.moc"
