#include "RecordingDesktopLayer.h"
#include "UiFixture.h"
#include "X11Probe.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/TrayLabel.h"
#include "app/WindowActions.h"
#include "menubar/PanelPopup.h"
#include "platform/Platform.h"
#include "platform/WindowSystem.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <functional>

// The main window under a real window manager: openbox on the private X server of
// tests/run-under-x11.
class TestMainWindowX11 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The probe and the window manager need X11, so other platforms skip.
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X server");
    }

    // Minimised by the user (a task bar asked the window manager), the main window comes back,
    // at the front and active, by every way that opens it.
    void everyWayToTheWindowBringsItBackFromMinimised()
    {
        UiFixture ui;
        Platform::setWindowSystem(WindowSystem::forThisSession());
        RecordingDesktopLayer::install();
        X11Probe probe;
        QVERIFY(probe.connected());
        Application app(ui.model(), *ui.fakes.stored, {true, {}, [] { return true; }});
        QSignalSpy launched(&app, &Application::launched);
        MainWindow &window = app.mainWindow();
        app.actions().openMainWindow()->trigger();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const xcb_window_t client = xcb_window_t(window.winId());
        // Waits until the window manager has adopted the client, so the first minimise request has
        // a managed window to act on.
        QTRY_VERIFY(probe.managed(client));

        PanelPopup &panel = app.panel();
        const auto clickInPanel = [&panel](const QString &name) {
            // The panel is reopened for every click, since each route is expected to leave the
            // panel closed, as checked below.
            panel.openAt(QRect(), QPoint(600, 200));
            QVERIFY(QTest::qWaitForWindowExposed(&panel));
            QTest::mouseClick(UiFixture::child<QWidget>(panel, name), Qt::LeftButton);
        };
        const QList<std::pair<QString, std::function<void()>>> ways{
            {u"the panel's Open"_qs, [&] { clickInPanel(u"openTile"_qs); }},
            {u"the panel's picture"_qs, [&] { clickInPanel(u"pictureRow"_qs); }},
            {u"the tray menu"_qs,
             [&] {
                 for (QAction *action : app.tray().icon().contextMenu()->actions()) {
                     if (action->text() == u"Open Pelmora"_qs)
                         action->trigger();
                 }
             }},
            {u"pelmora-mac://window"_qs, [&] { app.handleUrls({u"pelmora-mac://window"_qs}); }},
            {u"a second launch"_qs, [&] { app.reopen(); }},
        };
        // openbox may still be acting on the last activation when the next minimise comes, and map
        // the window again: ask until the window is minimised.
        const auto minimise = [&] {
            for (int attempt = 0; attempt < 5; ++attempt) {
                probe.minimise(client);
                // The X side (not viewable) and Qt's own window state must both agree before a
                // route is tried.
                if (QTest::qWaitFor([&] { return !probe.viewable(client) && (window.windowState() & Qt::WindowMinimized); }, 2000))
                    return true;
            }
            return false;
        };
        for (const auto &[way, open] : ways) {
            QVERIFY2(minimise(), qPrintable(way));

            open();
            QTRY_VERIFY2(probe.viewable(client), qPrintable(way));
            QTRY_VERIFY2(!(window.windowState() & Qt::WindowMinimized), qPrintable(way));
            // value_or turns "no active window" into XCB_NONE, which never equals the client, so
            // the check keeps retrying.
            QTRY_COMPARE(probe.activeWindow().value_or(XCB_NONE), client);
            QTRY_VERIFY2(window.isActiveWindow(), qPrintable(way));
            // The last entry of the stacking list is the topmost window.
            QCOMPARE(probe.stacking().constLast(), client);
            QVERIFY(!panel.isVisible());
        }

        // The launched signal may already have fired during the routes; if not, it is awaited
        // once.
        QVERIFY(!launched.isEmpty() || launched.wait());
        DesktopLayer::install(nullptr);
    }
};

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    // Set before QApplication exists, so Qt loads the xcb platform plugin.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestMainWindowX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_MainWindowX11.moc"
