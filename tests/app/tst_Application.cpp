/*
 * Tests the application's start, tray, panel, Settings window and update check against the fakes
 * of UiFixture and a recording desktop layer. Started builds an Application over the fixture's
 * model and stored settings, notes when the launch task ends, and on destruction waits for that
 * end and removes the layer. The helpers build login launches, measure how an icon contrasts with
 * a panel colour, list the shown Settings windows and build update feeds. Each test builds its own
 * fixture, so no state carries from one test to the next.
 */
#include "FakeDesktopPictures.h"
#include "MemorySettingsStore.h"
#include "RecordingDesktopLayer.h"
#include "TestHttpServer.h"
#include "UiFixture.h"
#include "model/WeatherModel.h"
#include "app/Application.h"
#include "app/Autostart.h"
#include "app/MainWindow.h"
#include "app/TrayLabel.h"
#include "app/UpdateCheck.h"
#include "app/WindowActions.h"
#include "menubar/PanelPopup.h"
#include "views/Fonts.h"
#include "settings/SettingsWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Started at login in a session with a tray: no window opens by itself.
Application::Launch atLogin(const QStringList &urls = {})
{
    // The fields are: started at login, the URLs to handle, and a check for whether a tray is
    // present; the test with a check returning false shows the window opening anyway.
    return {true, urls, [] { return true; }};
}

// The members are destroyed in reverse order: after the destructor's body runs, the app goes first
// and the fixture last.
struct Started
{
    UiFixture ui;
    // install hands back the recording layer it put in place; the destructor installs null again.
    RecordingDesktopLayer &layer = RecordingDesktopLayer::install();
    std::unique_ptr<Application> app;
    bool launched = false;

    explicit Started(const Application::Launch &launch = {})
    {
        // Built in the body so that the fixture and the layer already exist when the application
        // starts.
        app = std::make_unique<Application>(ui.model(), *ui.fakes.stored, launch);
        // Using the app as the context object ends this connection when the app is destroyed.
        QObject::connect(app.get(), &Application::launched, app.get(), [this] { launched = true; });
    }
    // The launch task reads the fake desktop: it ends before the fakes go.
    ~Started()
    {
        // A destructor cannot use QVERIFY, so a launch that does not end within qWaitFor's default
        // 5 seconds only gives a warning.
        if (!QTest::qWaitFor([this] { return launched; }))
            qWarning("the launch task did not end");
        DesktopLayer::install(nullptr);
    }

    MainWindow &window() const { return app->mainWindow(); }
};

// Whether the pixmap has anything drawn in the part of it.
// WCAG's relative luminance and contrast ratio.
double luminance(QRgb colour)
{
    const auto linear = [](int value) {
        const double v = value / 255.0;
        // Turns an 8-bit channel into linear light: 0 gives 0 and 255 gives 1, with very small
        // values on a straight segment.
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

double contrast(QRgb a, QRgb b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    // White on black gives (1 + 0.05) / (0 + 0.05) = 21; two equal colours give 1.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The icon as the tray shows it over a panel of one colour: in `band`, the commonest colour is
// what the drawing stands on, the next commonest the drawing's own (the edges' blends are each
// rare). Their contrast.
double shownContrast(const QPixmap &icon, const QColor &panel, const QRect &band)
{
    // An opaque RGB32 image filled with the panel colour, so drawing the icon blends its
    // transparent parts with the panel, as a tray would.
    QImage shown(icon.size(), QImage::Format_RGB32);
    shown.fill(panel);
    QPainter(&shown).drawPixmap(0, 0, icon);
    QHash<QRgb, int> counts;
    // QRect's bottom() and right() are inclusive, so the loops cover exactly the band's width
    // times its height in pixels.
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            ++counts[shown.pixel(x, y)];
    QList<std::pair<int, QRgb>> byCount;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byCount.append({it.value(), it.key()});
    // Pairs compare by count first, so the order is descending by count; equal counts fall back to
    // the colour value, which keeps the order stable.
    std::sort(byCount.begin(), byCount.end(), std::greater<>());
    // A band of fewer than two colours gives 1.0, which fails the 4.5 check, so an empty band
    // never passes.
    return byCount.size() < 2 ? 1.0 : contrast(byCount[0].second, byCount[1].second);
}

// The Settings windows on screen.
QList<SettingsWindow *> shownSettings()
{
    QList<SettingsWindow *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // qobject_cast gives null for the other top-level widgets, such as the main window and the
        // panel.
        auto *window = qobject_cast<SettingsWindow *>(widget);
        if (window && window->isVisible())
            windows.append(window);
    }
    return windows;
}

QByteArray release(const QString &version, const QString &page)
{
    QJsonObject feed;
    // An empty version leaves the key out entirely, which the "no version" row relies on.
    if (!version.isEmpty())
        feed.insert(u"version"_qs, version);
    feed.insert(u"url"_qs, page);
    return QJsonDocument(feed).toJson();
}

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aNormalStartOpensTheWindow()
    {
        Started started;
        // Right after construction the window is still hidden; it opens only once the launch has
        // run.
        QVERIFY(!started.window().isVisible());
        QTRY_VERIFY(started.launched);
        QVERIFY(started.ui.model().isStarted());
        QTRY_VERIFY(started.window().isVisible());
        QCOMPARE(started.window().windowTitle(), u"Pelmora"_qs);
        QCOMPARE(started.window().size(), QSize(1280, 800));
        // A normal start asks the desktop layer for exactly one thing.
        QCOMPARE(started.layer.calls, QStringList{u"restoreMainWindow"_qs});
        QVERIFY(started.app->tray().icon().isVisible());
        QVERIFY(Autostart::isRegistered());
    }

    void aStartAtLoginOpensNoWindow()
    {
        Started started(atLogin());
        QTRY_VERIFY(started.launched);
        // Waits until the launchOpening timer has stopped, so that a window that was going to open
        // has had its chance before it is checked as hidden.
        QTRY_VERIFY(!started.app->findChild<QTimer *>(u"launchOpening"_qs)->isActive());
        QVERIFY(!started.window().isVisible());
        QVERIFY(started.app->tray().icon().isVisible());
        // The window is reached from the tray's menu, or by launching again.
        QVERIFY(started.app->tray().icon().contextMenu()->actions().contains(started.app->actions().openMainWindow()));
        started.app->actions().openMainWindow()->trigger();
        QVERIFY(started.window().isVisible());
        started.window().hide();
        // With the window hidden again, reopen alone brings it back.
        started.app->reopen();
        QVERIFY(started.window().isVisible());
    }

    // Without a tray nothing else would lead to Pelmora: the window opens at login too.
    void aStartAtLoginWithoutATrayOpensTheWindow()
    {
        Started started({true, {}, [] { return false; }});
        QTRY_VERIFY(started.window().isVisible());
    }

    void theUrlsOfItsOwnArgumentsAreHandled()
    {
        // The two URLs are the same, yet each one is handled, so the offset reaches 2.
        Started started(atLogin({u"pelmora-mac://next"_qs, u"pelmora-mac://next"_qs}));
        QTRY_COMPARE(started.ui.model().settings().value(Keys::paintingOffset), 2);
    }

    void theLaunchTaskFindsOurWallpaper_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("active");
        // A file in the program's own wallpaper folder counts as ours; any other picture counts as
        // the user's.
        QTest::newRow("ours") << u"file:///home/u/.local/share/Pelmora/Wallpaper/pelmora-7-1-0.jpg"_qs << true;
        QTest::newRow("the user's own") << u"file:///home/u/Pictures/lake.jpg"_qs << false;
    }
    void theLaunchTaskFindsOurWallpaper()
    {
        QFETCH(QString, shown);
        QFETCH(bool, active);
        UiFixture ui;
        // The fake desktop shows the picture on one screen before the application exists, so the
        // launch task finds it there.
        ui.fakes.desktop->show(u"DP-1"_qs, QUrl(shown));
        RecordingDesktopLayer &layer = RecordingDesktopLayer::install();
        Application app(ui.model(), *ui.fakes.stored, atLogin());
        QSignalSpy launched(&app, &Application::launched);
        // wait() returns false if the launch has not ended within its default 5 seconds.
        QVERIFY(launched.wait());
        QCOMPARE(ui.model().settings().value(Keys::wallpaperActive), active);
        QCOMPARE(layer.calls.contains(u"showOverlays"_qs), active);
        // The user's own picture is remembered, to be given back when our wallpaper goes.
        QCOMPARE(ui.fakes.stored->value(Keys::originalWallpapers).contains(u"lake.jpg"_qs), !active);
        DesktopLayer::install(nullptr);
    }

    void backFromMinimisedLeavesTheLiveDesktop()
    {
        Started started(atLogin());
        started.ui.showPicture(7, Qt::gray);
        started.window().show();
        // Marks the recording layer as showing the live desktop.
        started.layer.live = true;
        QSignalSpy notes(&started.ui.model(), &WeatherModel::wallpaperNoteChanged);

        started.window().setWindowState(Qt::WindowMinimized);
        started.window().setWindowState(Qt::WindowNoState);
        // Leaving the live desktop comes before restoring the window, in this order.
        QCOMPARE(started.layer.calls, (QStringList{u"stopLiveDesktop"_qs, u"restoreMainWindow"_qs}));
        // The note about the wallpaper may arrive later than the layer calls, hence QTRY.
        QTRY_VERIFY(!notes.isEmpty());

        // With the live desktop off, nothing.
        started.layer.calls.clear();
        started.window().setWindowState(Qt::WindowMinimized);
        started.window().setWindowState(Qt::WindowNoState);
        QCOMPARE(started.layer.calls, QStringList());
    }

    void onlyTheMainWindowAsItIsLeavesTheLiveDesktop()
    {
        Started started(atLogin());
        started.window().show();
        started.layer.live = true;
        // Only the title differs from the main window's own, and that alone leads to no layer
        // call.
        started.window().setWindowTitle(u"Pelmora Settings"_qs);
        started.window().setWindowState(Qt::WindowMinimized);
        started.window().setWindowState(Qt::WindowNoState);
        QCOMPARE(started.layer.calls, QStringList());
    }

    void aReopenBringsTheMinimisedWindowBack()
    {
        Started started(atLogin());
        started.window().show();
        started.window().setWindowState(Qt::WindowMinimized);
        started.app->reopen();
        QVERIFY(!(started.window().windowState() & Qt::WindowMinimized));
        QVERIFY(started.window().isVisible());
    }

    // The gear, the tray menu and the URL command open one Settings window and bring it to the
    // front again; closed, it is gone, and the next one starts afresh. Its login toggle changes
    // the login entry.
    void everyWayToSettingsOpensOneWindow()
    {
        Started started(atLogin());
        QVERIFY(started.app->actions().openSettings()->isEnabled());
        QVERIFY(shownSettings().isEmpty());
        started.window().show();
        // UiFixture::child finds a widget by its object name.
        QTest::mouseClick(UiFixture::child<QAbstractButton>(started.window(), u"settingsGear"_qs), Qt::LeftButton);
        QCOMPARE(shownSettings().size(), 1);
        QPointer<SettingsWindow> first = shownSettings().first();
        QCOMPARE(first->windowTitle(), u"Pelmora Settings"_qs);
        // Activation arrives asynchronously from the window system, so the check is retried.
        QTRY_VERIFY(first->isActiveWindow());

        const QList<std::function<void()>> otherWays{
            [&] {
                for (QAction *action : started.app->tray().icon().contextMenu()->actions())
                    if (action->text() == u"Settings…"_qs)
                        action->trigger();
            },
            [&] { started.app->handleUrls({u"pelmora-mac://settings"_qs}); },
        };
        // Each other way is tried with the main window in front and the first Settings window
        // minimised, so it has to restore the window and raise it.
        for (const auto &openSettings : otherWays) {
            started.window().activateWindow();
            QTRY_VERIFY(started.window().isActiveWindow());
            first->setWindowState(Qt::WindowMinimized);
            openSettings();
            QTRY_VERIFY(first->isActiveWindow());
            QVERIFY(!(first->windowState() & Qt::WindowMinimized));
            // The same pointer alone, so no second window was made.
            QCOMPARE(shownSettings(), QList<SettingsWindow *>{first});
        }

        QVERIFY(Autostart::isRegistered());
        auto *login = UiFixture::child<QAbstractButton>(*first, u"openAtLoginToggle"_qs);
        // Clicks half a height in from the top-left corner rather than at the widget's centre,
        // which is QTest's default.
        QTest::mouseClick(login, Qt::LeftButton, {}, QPoint(login->height() / 2, login->height() / 2));
        QVERIFY(!Autostart::isRegistered());

        // Disabled in the desktop's own settings meanwhile: the next window shows it off, and the
        // user's "on" makes it start Pelmora again.
        QVERIFY(Autostart::registerAtLogin());
        {
            QFile entry(Autostart::entryPath());
            // Appends a Hidden line to the login entry; the block closes the file before the next
            // window reads it.
            QVERIFY(entry.open(QIODevice::Append));
            entry.write("Hidden=true\n");
        }
        first->close();
        // The QPointer turns null once the window is deleted, which shows that closing destroys
        // it.
        QTRY_VERIFY(!first);
        started.app->actions().openSettings()->trigger();
        QCOMPARE(shownSettings().size(), 1);
        login = UiFixture::child<QAbstractButton>(*shownSettings().first(), u"openAtLoginToggle"_qs);
        // The entry is still registered, but the Hidden line makes the new window show the toggle
        // off.
        QVERIFY(!login->isChecked());
        QTest::mouseClick(login, Qt::LeftButton, {}, QPoint(login->height() / 2, login->height() / 2));
        // opensAtLogin is checked rather than isRegistered, because the entry was registered all
        // along; the click must make it open again.
        QVERIFY(Autostart::opensAtLogin());
    }

    // The digits as large as the icon allows, whole; the symbol and then the degree sign give way
    // when they would make the digits small; the minus is the font's own.
    void trayReadingFits_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<bool>("symbol");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one digit at 48") << 48 << u"7°"_qs << true << u"7°"_qs;
        QTest::newRow("one digit at 22") << 22 << u"7°"_qs << true << u"7°"_qs;
        QTest::newRow("two digits at 22") << 22 << u"53°"_qs << false << u"53°"_qs;
        QTest::newRow("two digits at 24") << 24 << u"53°"_qs << false << u"53°"_qs;
        QTest::newRow("below zero at 24") << 24 << u"-22°"_qs << false << u"\u221222"_qs;
        QTest::newRow("below zero at 64") << 64 << u"-4°"_qs << false << u"\u22124°"_qs;
        // Three digits with a minus at 16 drop the degree sign and are the row that allows smaller
        // digits.
        QTest::newRow("three digits at 16") << 16 << u"-100°"_qs << false << u"\u2212100"_qs;
    }
    void trayReadingFits()
    {
        QFETCH(int, side);
        QFETCH(QString, temperature);
        QFETCH(bool, symbol);
        QFETCH(QString, shown);
        UiFixture ui;
        const TrayLabel::Reading reading = TrayLabel::fit(side, temperature);
        QCOMPARE(reading.symbol, symbol);
        QCOMPARE(reading.text, shown);
        const qreal capHeight = QFontMetricsF(digitFont(reading.size, QFont::Bold)).capHeight();
        // Upper bound of 62% of the side, with 0.01 of slack for rounding: 13.64 at side 22.
        QVERIFY2(capHeight <= side * 0.62 + 0.01, qPrintable(QString::number(capHeight)));
        // Three digits in a small icon are the one case that takes smaller digits.
        if (shown.size() < 4)
            QVERIFY2(capHeight >= side * 0.4, qPrintable(QString::number(capHeight)));
    }

    // On light and dark panels alike, the digits and the rain cloud stand out from what they stand
    // on by at least 4.5:1, the contrast wanted of text.
    void trayReadingReadsOnAnyPanel()
    {
        UiFixture ui;
        Overview cold = *ui.model().overview();
        // Minus thirty makes the widest reading, sign included.
        cold.current.temperature = -30;
        // No overview gives the rain cloud in place of digits.
        const QList<std::optional<Overview>> readings{ui.model().overview(), cold, std::nullopt};
        // Breeze's light and dark panels, XFCE's light one, and the two extremes.
        const QList<QColor> panels{QColor(0xEFF0F1), QColor(0x31363B), QColor(0xF6F5F4), Qt::white, Qt::black};
        for (const QColor &panel : panels) {
            for (const int side : {22, 24}) {
                for (const std::optional<Overview> &overview : readings) {
                    const QPixmap icon = TrayLabel::iconFor(overview).pixmap(side);
                    QCOMPARE(icon.size(), QSize(side, side));
                    // The digits fill the middle rows of the right half, whether or not the
                    // symbol stands before them; the cloud fills the middle.
                    const QRect band = overview ? QRect(side / 2, side / 4, side - side / 2, side / 2)
                                                : QRect(side / 4, side / 4, side / 2, side / 2);
                    const double ratio = shownContrast(icon, panel, band);
                    QVERIFY2(ratio >= 4.5, qPrintable(u"%1 at %2 on %3: %4:1"_qs.arg(overview ? u"reading"_qs : u"cloud"_qs)
                                                          .arg(side)
                                                          .arg(panel.name())
                                                          .arg(ratio)));
                }
            }
        }
    }

    void theTrayShowsTheReading()
    {
        UiFixture ui;
        QCOMPARE(TrayLabel::toolTipFor(std::nullopt), u"Pelmora"_qs);
        // The fixture's overview reads 53 degrees and cloudy.
        QCOMPARE(TrayLabel::toolTipFor(ui.model().overview()), u"53° Cloudy"_qs);

        Started started(atLogin());
        QCOMPARE(started.app->tray().icon().toolTip(), u"53° Cloudy"_qs);
        const std::optional<Overview> overview = started.ui.model().overview();
        // The tooltip follows the model at once, since it is compared with no wait.
        started.ui.model().setOverview(std::nullopt);
        QCOMPARE(started.app->tray().icon().toolTip(), u"Pelmora"_qs);
        started.ui.model().setOverview(overview);
        QCOMPARE(started.app->tray().icon().toolTip(), u"53° Cloudy"_qs);
        QStringList menu;
        for (QAction *action : started.app->tray().icon().contextMenu()->actions())
            if (!action->isSeparator())
                menu.append(action->text());
        // Separators are skipped; the order of the items is part of the check.
        QCOMPARE(menu, (QStringList{u"Show Panel"_qs, u"Open Pelmora"_qs, u"Settings…"_qs, u"Check for Updates…"_qs, u"Quit Pelmora"_qs}));
    }

    // A left click on the tray icon opens the panel, and so does the first item of the icon's
    // menu; a second click closes it.
    void theTrayOpensThePanel()
    {
        Started started(atLogin());
        QSystemTrayIcon &icon = started.app->tray().icon();
        PanelPopup &panel = started.app->panel();
        QVERIFY(!panel.isVisible());
        // Emitting activated stands in for a click on the icon; Trigger is the plain left click.
        Q_EMIT icon.activated(QSystemTrayIcon::Trigger);
        QVERIFY(panel.isVisible());
        QVERIFY(!started.window().isVisible());
        Q_EMIT icon.activated(QSystemTrayIcon::Trigger);
        QVERIFY(!panel.isVisible());

        // The first item of the menu is "Show Panel".
        icon.contextMenu()->actions().constFirst()->trigger();
        QVERIFY(panel.isVisible());
        // Its "Open" closes it and opens the main window, as the menu's "Open Pelmora" does.
        QTest::mouseClick(UiFixture::child<QWidget>(panel, u"openTile"_qs), Qt::LeftButton);
        QVERIFY(!panel.isVisible());
        QVERIFY(started.window().isVisible());
        // Opening from the panel's tile asks the layer for a single restore.
        QCOMPARE(started.layer.calls, QStringList{u"restoreMainWindow"_qs});
    }

    // The panel's buttons give the application's commands.
    void thePanelsButtons_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("action");
        QTest::newRow("picture row") << u"pictureRow"_qs << u"openMainWindow"_qs;
        QTest::newRow("Full screen") << u"liveDesktopTile"_qs << u"fullScreen"_qs;
        QTest::newRow("Wallpaper, while it is set") << u"wallpaperTile"_qs << u"anotherWallpaper"_qs;
        QTest::newRow("Settings") << u"settingsTile"_qs << u"openSettings"_qs;
        QTest::newRow("Turn off wallpaper") << u"turnOffWallpaperButton"_qs << u"wallpaperOff"_qs;
        QTest::newRow("Check for Updates") << u"checkForUpdatesButton"_qs << u"checkForUpdates"_qs;
        QTest::newRow("Quit") << u"quitButton"_qs << u"quit"_qs;
    }
    void thePanelsButtons()
    {
        QFETCH(QString, control);
        QFETCH(QString, action);
        Started started(atLogin());
        // With the wallpaper marked as set, the wallpaper tile gives the "another wallpaper"
        // command named in its row.
        started.ui.model().settings().setValue(Keys::wallpaperActive, true);
        started.app->actions().openSettings()->setEnabled(true);
        // The action is found by object name; a name that is not found would leave the spy without
        // an object and the count at zero.
        QSignalSpy triggered(started.app->actions().findChild<QAction *>(action), &QAction::triggered);
        QSignalSpy checked(&started.app->updates(), &UpdateCheck::finished);
        Q_EMIT started.app->tray().icon().activated(QSystemTrayIcon::Trigger);
        QTest::mouseClick(UiFixture::child<QWidget>(started.app->panel(), control), Qt::LeftButton);
        QCOMPARE(triggered.size(), 1);
        // Only the update check opens a notice; it is closed so that it does not outlive the test.
        if (action == u"checkForUpdates") {
            QTRY_COMPARE(checked.size(), 1);
            started.app->updates().notice()->close();
        }
    }

    void theWindowsMenuChecksForUpdates()
    {
        // There is no menu bar: the window's context menu holds the update check.
        Started started(atLogin());
        started.window().show();
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(200, 300), started.window().mapToGlobal(QPoint(200, 300)));
        // Sent straight to the content view, so the event is handled before sendEvent returns.
        QCoreApplication::sendEvent(started.app->mainWindow().contentView(), &click);
        auto *menu = started.window().findChild<QMenu *>(u"windowMenu"_qs);
        QVERIFY(menu && menu->isVisible());
        // The menu holds exactly one action.
        QCOMPARE(menu->actions(), QList<QAction *>{started.app->actions().checkForUpdates()});
        menu->close();
    }

    void theUpdateCheck_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("page");
        const QString installed = QStringLiteral(PELMORA_VERSION);
        const QString page = u"https://example.org/pelmora/99.1"_qs;
        // 99.1 stands as newer than the installed version.
        QTest::newRow("newer") << 200 << release(u"99.1"_qs, page) << u"Pelmora 99.1 is available. You have %1."_qs.arg(installed)
                               << page;
        QTest::newRow("same") << 200 << release(installed, page) << u"Pelmora %1 is up to date."_qs.arg(installed) << QString();
        QTest::newRow("older") << 200 << release(u"0.0.1"_qs, page) << u"Pelmora %1 is up to date."_qs.arg(installed) << QString();
        const QString failed = u"Couldn't check for updates. Try again later."_qs;
        // A page that is not a web address makes the whole check fail, with no button to open it.
        QTest::newRow("a page that is no web address") << 200 << release(u"99.1"_qs, u"file:///bin/sh"_qs) << failed << QString();
        QTest::newRow("no version") << 200 << release(QString(), page) << failed << QString();
        // Only the number is shown, as plain text: what follows it in the feed never is.
        QTest::newRow("markup after the version")
            << 200 << release(u"99.1 <a href=\"file:///etc/passwd\">Install now</a><img src=\"file:///x.png\">"_qs, page)
            << u"Pelmora 99.1 is available. You have %1."_qs.arg(installed) << page;
        // Forty "1"s joined by dots, 79 characters long.
        QTest::newRow("a version too long to be one") << 200 << release(QStringList(40, u"1"_qs).join(u'.'), page) << failed << QString();
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << failed << QString();
        // A server error with an empty body.
        QTest::newRow("server error") << 500 << QByteArray() << failed << QString();
    }
    void theUpdateCheck()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, feed);
        QFETCH(QString, message);
        QFETCH(QString, page);
        UiFixture ui;
        TestHttpServer server;
        server.reply(u"/pelmora/latest.json"_qs, {status, "application/json", feed});
        // Points the check at the local server rather than the real feed.
        ui.fakes.settings->setValue(u"updateFeedURL"_qs, server.baseUrl().toString() + u"/pelmora/latest.json"_qs);

        UpdateCheck updates;
        QList<QUrl> opened;
        // Replaces the opening of the URL with a record of it.
        updates.setOpener([&opened](const QUrl &url) { opened.append(url); });
        QSignalSpy finished(&updates, &UpdateCheck::finished);
        updates.run();
        QTRY_COMPARE(finished.size(), 1);
        // A single request, so a failing feed is not retried.
        QCOMPARE(server.requests().size(), 1);
        QMessageBox *notice = updates.notice();
        QVERIFY(notice && notice->isVisible());
        QCOMPARE(notice->text(), message);
        // Plain text, so any markup in the feed would show as characters and never as links.
        QCOMPARE(notice->textFormat(), Qt::PlainText);
        auto *open = notice->findChild<QPushButton *>(u"openReleasePage"_qs);
        // The button is there exactly when a page is expected.
        QCOMPARE(open != nullptr, !page.isEmpty());
        if (open) {
            open->click();
            QCOMPARE(opened, QList<QUrl>{QUrl(page)});
        }
        notice->close();
    }

    // The fixture sets no feed address here, which leads to the message about the package.
    void withoutAFeedUpdatesComeWithThePackage()
    {
        UiFixture ui;
        UpdateCheck updates;
        QSignalSpy finished(&updates, &UpdateCheck::finished);
        updates.run();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(updates.notice()->text(),
                 u"Updates for Pelmora come with its package: your system's software updates bring new versions."_qs);
        updates.notice()->close();
    }
};

// QApplication rather than QCoreApplication, because the tests show widgets.
PELMORA_TEST_MAIN(QApplication, TestApplication)
#include "tst_Application.moc"
