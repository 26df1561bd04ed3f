#include "UiFixture.h"
#include "FakeWindowSystem.h"
#include "RecordingDesktopLayer.h"
#include "X11Test.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/TrayLabel.h"
#include "app/WindowActions.h"
#include "desktop/DesktopLink.h"
#include "desktop/LayerWindow.h"
#include "desktop/SessionDesktopLayer.h"
#include "model/WeatherModel.h"
#include "menubar/MenuPanel.h"
#include "menubar/PanelPopup.h"
#include "platform/Platform.h"
#include "platform/WindowSystem.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QSystemTrayIcon>

// On the private X server of tests/run-under-x11, with openbox: monitors LEFT (1920 wide, the
// primary) and RIGHT (1080 wide) side by side, and a tray (trayer) 24 high at the bottom right of
// LEFT that reserves its strip.
class TestPanelPopupX11 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        PELMORA_INIT_X11_TEST();
        const QString trayer = QStandardPaths::findExecutable(u"trayer"_qs);
        PELMORA_REQUIRE_TOOL(!trayer.isEmpty(), "trayer");
        m_tray.start(trayer, {u"--edge"_qs, u"bottom"_qs, u"--align"_qs, u"right"_qs, u"--height"_qs, u"24"_qs,
                              u"--widthtype"_qs, u"request"_qs, u"--SetDockType"_qs, u"true"_qs,
                              u"--SetPartialStrut"_qs, u"true"_qs, u"--transparent"_qs, u"false"_qs,
                              u"--monitor"_qs, u"primary"_qs});
        QVERIFY(m_tray.waitForStarted());
        QTRY_VERIFY(QSystemTrayIcon::isSystemTrayAvailable());
    }

    void cleanupTestCase()
    {
        if (m_tray.state() == QProcess::NotRunning)
            return;
        m_tray.terminate();
        m_tray.waitForFinished();
    }

    // The application's tray icon: a click on it opens the panel at it, inside the work area of
    // its screen; a second click on it closes the panel, as does a click on the desktop; the first
    // item of the icon's menu opens it too.
    void theTrayIconOpensThePanel()
    {
        UiFixture ui;
        Platform::setWindowSystem(WindowSystem::forThisSession());
        RecordingDesktopLayer::install();
        Application app(ui.model(), *ui.fakes.stored, {true, {}});
        QSignalSpy launched(&app, &Application::launched);
        PanelPopup &popup = app.panel();
        QCOMPARE(popup.windowType(), Qt::Popup);
        QSignalSpy requests(&app.tray(), &TrayLabel::panelRequested);

        QSystemTrayIcon &icon = app.tray().icon();
        QTRY_VERIFY(icon.geometry().isValid() && icon.geometry().y() >= 1000);
        const QRect iconGeometry = icon.geometry();

        // trayer may report the icon docked a moment before it maps the icon's window there, and
        // a busy X server may lose a click on it: click until the icon asks for the panel.
        XTestClient pointer;
        const auto clickIconUntilAsked = [&] {
            for (int attempt = 0; attempt < 10 && requests.isEmpty(); ++attempt) {
                pointer.click(iconGeometry.center());
                requests.wait(1000);
            }
        };
        clickIconUntilAsked();
        QTRY_VERIFY(popup.isVisible());
        requests.clear();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));

        QScreen *screen = QGuiApplication::screenAt(iconGeometry.center());
        QVERIFY(screen);
        const QRect workArea = Platform::windowSystem().workArea(*screen);
        QCOMPARE(workArea, QRect(0, 0, 1920, 1080 - 24));
        QVERIFY2(workArea.adjusted(8, 8, -8, -8).contains(popup.frameGeometry()),
                 qPrintable(u"%1,%2 %3×%4"_qs.arg(popup.x()).arg(popup.y()).arg(popup.width()).arg(popup.height())));
        // The tray is at the bottom: the panel rises above the icon.
        QVERIFY(popup.frameGeometry().bottom() < iconGeometry.top());
        QCOMPARE(popup.width(), MenuPanel::panelWidth);

        // The click that closes the panel does not reach the icon: had it, the icon would have
        // asked for the panel again.
        pointer.click(iconGeometry.center());
        QTRY_VERIFY(!popup.isVisible());
        QVERIFY(requests.isEmpty());
        clickIconUntilAsked();
        QTRY_VERIFY(popup.isVisible());
        QCOMPARE(requests.size(), 1);

        pointer.click({600, 300});
        QTRY_VERIFY(!popup.isVisible());

        QMenu *menu = icon.contextMenu();
        pointer.click(iconGeometry.center(), 3);
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QAction *first = menu->actions().constFirst();
        QCOMPARE(first->text(), u"Show Panel"_qs);
        pointer.click(menu->mapToGlobal(menu->actionGeometry(first).center()));
        QTRY_VERIFY(popup.isVisible());
        QVERIFY(workArea.adjusted(8, 8, -8, -8).contains(popup.frameGeometry()));
        pointer.click({600, 300});
        QTRY_VERIFY(!popup.isVisible());

        QVERIFY(!launched.isEmpty() || launched.wait());
        DesktopLayer::install(nullptr);
    }

    // A wallpaper set that lands while the panel is open maps the desktop's overlays; the panel
    // stays, so that "Wallpaper" can be clicked again to browse. A click elsewhere still closes it.
    void thePanelStaysOpenWhenASetLands()
    {
        UiFixture ui;
        Platform::setWindowSystem(WindowSystem::forThisSession());
        Application app(ui.model(), *ui.fakes.stored, {true, {}, [] { return true; }});
        QSignalSpy launched(&app, &Application::launched);
        const WindowActions &actions = app.actions();
        DesktopLayer::install(std::make_unique<SessionDesktopLayer>(
            ui.model(), DesktopActions{actions.openMainWindow(), actions.openSettings(), actions.anotherWallpaper(),
                                       actions.fullScreen(), actions.wallpaperOnly(), actions.wallpaperOff()},
            app.mainWindow()));
        auto &layer = static_cast<SessionDesktopLayer &>(DesktopLayer::current());
        QVERIFY(Platform::windowSystem().layerAvailable());
        ui.showPicture();
        QVERIFY(!launched.isEmpty() || launched.wait());

        PanelPopup &popup = app.panel();
        popup.openAt(QRect(), QPoint(600, 200));
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        XTestClient pointer;
        auto *tile = UiFixture::child<QWidget>(popup, u"wallpaperTile"_qs);
        pointer.click(tile->mapToGlobal(tile->rect().center()));
        QTRY_VERIFY(ui.model().settings().value(Keys::wallpaperActive));
        const QList<LayerWindow *> overlays = layer.link().windows();
        QVERIFY(!overlays.isEmpty());
        for (LayerWindow *overlay : overlays)
            QVERIFY(QTest::qWaitForWindowExposed(overlay));
        QVERIFY(popup.isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(&popup));

        // Clicked again, the tile browses on: the next picture, from the open panel.
        const int offset = ui.model().settings().value(Keys::paintingOffset);
        pointer.click(tile->mapToGlobal(tile->rect().center()));
        QTRY_COMPARE(ui.model().settings().value(Keys::paintingOffset), offset + 1);
        QVERIFY(popup.isVisible());

        pointer.click({900, 400});
        QTRY_VERIFY(!popup.isVisible());
        DesktopLayer::install(nullptr);
    }

    // Where popups cannot hold the pointer, the panel is a tool window that goes away when another
    // program takes the focus.
    void theToolWindowClosesWhenTheApplicationIsLeft()
    {
        UiFixture ui;
        ui.fakes.windows->popupGrab = false;
        QAction action;
        const PanelActions actions{&action, &action, &action, &action, &action, &action, &action};
        PanelPopup popup(ui.model(), ui.settings(), actions);
        QCOMPARE(popup.windowType(), Qt::Tool);
        popup.openAt(QRect(), QPoint(600, 20));
        QVERIFY(QTest::qWaitForWindowActive(&popup));
        QCOMPARE(popup.pos(), QPoint(600 - MenuPanel::panelWidth / 2, 20));

        XTestClient other;
        QVERIFY(other.focusOwnWindow());
        QTRY_VERIFY(!popup.isVisible());
    }

private:
    QProcess m_tray;
};

PELMORA_X11_TEST_MAIN(QApplication, TestPanelPopupX11)

#include "tst_PanelPopupX11.moc"
