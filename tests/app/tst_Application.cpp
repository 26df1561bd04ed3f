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
#include "settings/SettingsWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <functional>

namespace {

struct Started
{
    UiFixture ui;
    RecordingDesktopLayer &layer = RecordingDesktopLayer::install();
    std::unique_ptr<Application> app;
    bool launched = false;

    explicit Started(const Application::Launch &launch = {})
    {
        app = std::make_unique<Application>(ui.model(), *ui.fakes.stored, launch);
        QObject::connect(app.get(), &Application::launched, app.get(), [this] { launched = true; });
    }
    // The launch task reads the fake desktop: it ends before the fakes go.
    ~Started()
    {
        if (!QTest::qWaitFor([this] { return launched; }))
            qWarning("the launch task did not end");
        DesktopLayer::install(nullptr);
    }

    MainWindow &window() const { return app->mainWindow(); }
};

// Whether the pixmap has anything drawn in the part of it.
bool drawnIn(const QImage &image, const QRect &part)
{
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                return true;
    return false;
}

// The Settings windows on screen.
QList<SettingsWindow *> shownSettings()
{
    QList<SettingsWindow *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<SettingsWindow *>(widget);
        if (window && window->isVisible())
            windows.append(window);
    }
    return windows;
}

QByteArray release(const QString &version, const QString &page)
{
    QJsonObject feed;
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
        QVERIFY(!started.window().isVisible());
        QTRY_VERIFY(started.launched);
        QVERIFY(started.ui.model().isStarted());
        QTRY_VERIFY(started.window().isVisible());
        QCOMPARE(started.window().windowTitle(), u"Pelmora"_qs);
        QCOMPARE(started.window().size(), QSize(1280, 800));
        QCOMPARE(started.layer.calls, QStringList{u"restoreMainWindow"_qs});
        QVERIFY(started.app->tray().icon().isVisible());
        QVERIFY(Autostart::isRegistered());
    }

    void aStartAtLoginOpensNoWindow()
    {
        Started started({true, {}});
        QTRY_VERIFY(started.launched);
        QVERIFY(!started.app->findChild<QTimer *>(u"launchOpening"_qs)->isActive());
        QVERIFY(!started.window().isVisible());
        QVERIFY(started.app->tray().icon().isVisible());
        // The window is reached from the tray's menu, or by launching again.
        QVERIFY(started.app->tray().icon().contextMenu()->actions().contains(started.app->actions().openMainWindow()));
        started.app->actions().openMainWindow()->trigger();
        QVERIFY(started.window().isVisible());
        started.window().hide();
        started.app->reopen();
        QVERIFY(started.window().isVisible());
    }

    void theUrlsOfItsOwnArgumentsAreHandled()
    {
        Started started({true, {u"pelmora-mac://next"_qs, u"pelmora-mac://next"_qs}});
        QTRY_COMPARE(started.ui.model().offset(), 2);
    }

    void theLaunchTaskFindsOurWallpaper_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("active");
        QTest::newRow("ours") << u"file:///home/u/.local/share/Pelmora/Wallpaper/pelmora-7-1-0.jpg"_qs << true;
        QTest::newRow("the user's own") << u"file:///home/u/Pictures/lake.jpg"_qs << false;
    }
    void theLaunchTaskFindsOurWallpaper()
    {
        QFETCH(QString, shown);
        QFETCH(bool, active);
        UiFixture ui;
        ui.fakes.desktop->show(u"DP-1"_qs, QUrl(shown));
        RecordingDesktopLayer &layer = RecordingDesktopLayer::install();
        Application app(ui.model(), *ui.fakes.stored, {true, {}});
        QSignalSpy launched(&app, &Application::launched);
        QVERIFY(launched.wait());
        QCOMPARE(ui.model().wallpaperActive(), active);
        QCOMPARE(layer.calls.contains(u"showOverlays"_qs), active);
        // The user's own picture is remembered, to be given back when our wallpaper goes.
        QCOMPARE(ui.fakes.stored->value(Keys::originalWallpapers).contains(u"lake.jpg"_qs), !active);
        DesktopLayer::install(nullptr);
    }

    void backFromMinimisedLeavesTheLiveDesktop()
    {
        Started started({true, {}});
        started.ui.showPicture(7, Qt::gray);
        started.window().show();
        started.layer.live = true;
        QSignalSpy notes(&started.ui.model(), &WeatherModel::wallpaperNoteChanged);

        started.window().setWindowState(Qt::WindowMinimized);
        started.window().setWindowState(Qt::WindowNoState);
        QCOMPARE(started.layer.calls, (QStringList{u"stopLiveDesktop"_qs, u"restoreMainWindow"_qs}));
        QTRY_VERIFY(!notes.isEmpty());

        // With the live desktop off, nothing.
        started.layer.calls.clear();
        started.window().setWindowState(Qt::WindowMinimized);
        started.window().setWindowState(Qt::WindowNoState);
        QCOMPARE(started.layer.calls, QStringList());
    }

    void onlyTheMainWindowAsItIsLeavesTheLiveDesktop()
    {
        Started started({true, {}});
        started.window().show();
        started.layer.live = true;
        started.window().setWindowTitle(u"Pelmora Settings"_qs);
        started.window().setWindowState(Qt::WindowMinimized);
        started.window().setWindowState(Qt::WindowNoState);
        QCOMPARE(started.layer.calls, QStringList());
    }

    void aReopenBringsTheMinimisedWindowBack()
    {
        Started started({true, {}});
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
        Started started({true, {}});
        QVERIFY(started.app->actions().openSettings()->isEnabled());
        QVERIFY(shownSettings().isEmpty());
        started.window().show();
        QTest::mouseClick(UiFixture::child<QAbstractButton>(started.window(), u"settingsGear"_qs), Qt::LeftButton);
        QCOMPARE(shownSettings().size(), 1);
        QPointer<SettingsWindow> first = shownSettings().first();
        QCOMPARE(first->windowTitle(), u"Pelmora Settings"_qs);
        QTRY_VERIFY(first->isActiveWindow());

        const QList<std::function<void()>> otherWays{
            [&] {
                for (QAction *action : started.app->tray().icon().contextMenu()->actions())
                    if (action->text() == u"Settings…"_qs)
                        action->trigger();
            },
            [&] { started.app->handleUrls({u"pelmora-mac://settings"_qs}); },
        };
        for (const auto &openSettings : otherWays) {
            started.window().activateWindow();
            QTRY_VERIFY(started.window().isActiveWindow());
            first->setWindowState(Qt::WindowMinimized);
            openSettings();
            QTRY_VERIFY(first->isActiveWindow());
            QVERIFY(!(first->windowState() & Qt::WindowMinimized));
            QCOMPARE(shownSettings(), QList<SettingsWindow *>{first});
        }

        QVERIFY(Autostart::isRegistered());
        auto *login = UiFixture::child<QAbstractButton>(*first, u"openAtLoginToggle"_qs);
        QTest::mouseClick(login, Qt::LeftButton, {}, QPoint(login->height() / 2, login->height() / 2));
        QVERIFY(!Autostart::isRegistered());

        first->close();
        QTRY_VERIFY(!first);
        started.app->actions().openSettings()->trigger();
        QCOMPARE(shownSettings().size(), 1);
    }

    void theTrayShowsTheReading()
    {
        UiFixture ui;
        QCOMPARE(TrayLabel::toolTipFor(std::nullopt), u"Pelmora"_qs);
        QCOMPARE(TrayLabel::toolTipFor(ui.model().overview()), u"53° Cloudy"_qs);

        // The symbol on the left, the temperature on the right.
        const QImage reading = TrayLabel::iconFor(ui.model().overview()).pixmap(48).toImage();
        QVERIFY(drawnIn(reading, QRect(0, 0, 20, 48)));
        QVERIFY(drawnIn(reading, QRect(26, 0, 22, 48)));
        const QImage cloud = TrayLabel::iconFor(std::nullopt).pixmap(48).toImage();
        QVERIFY(!cloud.isNull());

        Started started({true, {}});
        QCOMPARE(started.app->tray().icon().toolTip(), u"53° Cloudy"_qs);
        const std::optional<Overview> overview = started.ui.model().overview();
        started.ui.model().setOverview(std::nullopt);
        QCOMPARE(started.app->tray().icon().toolTip(), u"Pelmora"_qs);
        started.ui.model().setOverview(overview);
        QCOMPARE(started.app->tray().icon().toolTip(), u"53° Cloudy"_qs);
        QStringList menu;
        for (QAction *action : started.app->tray().icon().contextMenu()->actions())
            if (!action->isSeparator())
                menu.append(action->text());
        QCOMPARE(menu, (QStringList{u"Show Panel"_qs, u"Open Pelmora"_qs, u"Settings…"_qs, u"Check for Updates…"_qs, u"Quit Pelmora"_qs}));
    }

    // A left click on the tray icon opens the panel, and so does the first item of the icon's
    // menu; a second click closes it.
    void theTrayOpensThePanel()
    {
        Started started({true, {}});
        QSystemTrayIcon &icon = started.app->tray().icon();
        PanelPopup &panel = started.app->panel();
        QVERIFY(!panel.isVisible());
        Q_EMIT icon.activated(QSystemTrayIcon::Trigger);
        QVERIFY(panel.isVisible());
        QVERIFY(!started.window().isVisible());
        Q_EMIT icon.activated(QSystemTrayIcon::Trigger);
        QVERIFY(!panel.isVisible());

        icon.contextMenu()->actions().constFirst()->trigger();
        QVERIFY(panel.isVisible());
        // Its "Open" closes it and opens the main window, as the menu's "Open Pelmora" does.
        QTest::mouseClick(UiFixture::child<QWidget>(panel, u"openTile"_qs), Qt::LeftButton);
        QVERIFY(!panel.isVisible());
        QVERIFY(started.window().isVisible());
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
        Started started({true, {}});
        started.ui.model().setWallpaperActive(true);
        started.app->actions().openSettings()->setEnabled(true);
        QSignalSpy triggered(started.app->actions().findChild<QAction *>(action), &QAction::triggered);
        QSignalSpy checked(&started.app->updates(), &UpdateCheck::finished);
        Q_EMIT started.app->tray().icon().activated(QSystemTrayIcon::Trigger);
        QTest::mouseClick(UiFixture::child<QWidget>(started.app->panel(), control), Qt::LeftButton);
        QCOMPARE(triggered.size(), 1);
        if (action == u"checkForUpdates") {
            QTRY_COMPARE(checked.size(), 1);
            started.app->updates().notice()->close();
        }
    }

    void theWindowsMenuChecksForUpdates()
    {
        // There is no menu bar: the window's context menu holds the update check.
        Started started({true, {}});
        started.window().show();
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(200, 300), started.window().mapToGlobal(QPoint(200, 300)));
        QCoreApplication::sendEvent(started.app->mainWindow().contentView(), &click);
        auto *menu = started.window().findChild<QMenu *>(u"windowMenu"_qs);
        QVERIFY(menu && menu->isVisible());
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
        QTest::newRow("newer") << 200 << release(u"99.1"_qs, page) << u"Pelmora 99.1 is available. You have %1."_qs.arg(installed)
                               << page;
        QTest::newRow("same") << 200 << release(installed, page) << u"Pelmora %1 is up to date."_qs.arg(installed) << QString();
        QTest::newRow("older") << 200 << release(u"0.0.1"_qs, page) << u"Pelmora %1 is up to date."_qs.arg(installed) << QString();
        const QString failed = u"Couldn't check for updates. Try again later."_qs;
        QTest::newRow("a page that is no web address") << 200 << release(u"99.1"_qs, u"file:///bin/sh"_qs) << failed << QString();
        QTest::newRow("no version") << 200 << release(QString(), page) << failed << QString();
        // Only the number is shown, as plain text: what follows it in the feed never is.
        QTest::newRow("markup after the version")
            << 200 << release(u"99.1 <a href=\"file:///etc/passwd\">Install now</a><img src=\"file:///x.png\">"_qs, page)
            << u"Pelmora 99.1 is available. You have %1."_qs.arg(installed) << page;
        QTest::newRow("a version too long to be one") << 200 << release(QStringList(40, u"1"_qs).join(u'.'), page) << failed << QString();
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << failed << QString();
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
        ui.fakes.settings->setValue(u"updateFeedURL"_qs, server.baseUrl().toString() + u"/pelmora/latest.json"_qs);

        UpdateCheck updates;
        QList<QUrl> opened;
        updates.setOpener([&opened](const QUrl &url) { opened.append(url); });
        QSignalSpy finished(&updates, &UpdateCheck::finished);
        updates.run();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(server.requests().size(), 1);
        QMessageBox *notice = updates.notice();
        QVERIFY(notice && notice->isVisible());
        QCOMPARE(notice->text(), message);
        QCOMPARE(notice->textFormat(), Qt::PlainText);
        auto *open = notice->findChild<QPushButton *>(u"openReleasePage"_qs);
        QCOMPARE(open != nullptr, !page.isEmpty());
        if (open) {
            open->click();
            QCOMPARE(opened, QList<QUrl>{QUrl(page)});
        }
        notice->close();
    }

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

PELMORA_TEST_MAIN(QApplication, TestApplication)
#include "tst_Application.moc"
