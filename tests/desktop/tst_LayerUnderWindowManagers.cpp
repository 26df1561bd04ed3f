#include "PressTarget.h"
#include "X11LayerFixture.h"
#include "X11Probe.h"
#include "X11Test.h"
#include "desktop/DesktopLink.h"
#include "desktop/LayerWindow.h"
#include "desktop/LiveDesktop.h"
#include "model/WeatherModel.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QScopeGuard>

#include <memory>

// The desktop layer under the real window manager tests/run-under-x11 was given (openbox, xfwm4
// with xfdesktop drawing the desktop, or kwin_x11), on its private X server with monitors LEFT
// (1920 wide) and RIGHT (1080 wide); every fact read back by a second X client.
class TestLayerUnderWindowManagers : public QObject
{
    Q_OBJECT

    X11Probe m_probe;
    std::unique_ptr<X11LayerFixture> m_x11;

    bool allViewable(const QList<LayerWindow *> &windows)
    {
        return std::all_of(windows.cbegin(), windows.cend(), [&](const LayerWindow *w) { return m_probe.viewable(idOf(*w)); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        PELMORA_INIT_X11_TEST();
        QVERIFY(m_probe.connected());
    }

    void init()
    {
        m_x11 = std::make_unique<X11LayerFixture>();
        QTRY_VERIFY(Platform::windowSystem().layerAvailable());
    }

    void cleanup() { m_x11.reset(); }

    // The live desktop covers the environment's own desktop: a click on its picture stays with
    // it, and when the environment's desktop comes over it all the same, it goes back above,
    // below the windows at work and without taking the focus from them.
    void liveDesktopStaysOverTheEnvironmentsDesktop()
    {
        // xfdesktop draws XFCE's desktop; elsewhere a window of ours stands for the shell's.
        std::unique_ptr<PressTarget> shell;
        xcb_window_t environment = XCB_NONE;
        if (m_probe.windowManagerName() == "Xfwm4") {
            QTRY_VERIFY_WITH_TIMEOUT(!m_probe.desktopWindows().isEmpty(), 30000);
            environment = m_probe.desktopWindows().constFirst();
        } else {
            shell = std::make_unique<PressTarget>(QRect(0, 0, 3000, 1080), Qt::FramelessWindowHint);
            // Qt keeps the type only once the native window exists.
            shell->winId();
            shell->setAttribute(Qt::WA_X11NetWmWindowTypeDesktop);
            shell->show();
            QTRY_VERIFY(m_probe.viewable(idOf(*shell)));
            environment = idOf(*shell);
        }
        // The user works in a window of another program.
        XTestClient other;
        QVERIFY(other.focusOwnWindow());
        std::optional<xcb_window_t> working;
        // Once the window manager has told it.
        QTRY_VERIFY((working = m_probe.activeWindow()) && *working != XCB_NONE);

        m_x11->layer().live().start();
        const QList<LayerWindow *> windows = m_x11->layer().live().windows();
        QCOMPARE(windows.size(), 4);
        QTRY_VERIFY(allViewable(windows));
        LayerWindow *left = windows[0];
        LayerWindow *right = windows[2];
        QCOMPARE(left->objectName(), u"liveDesktopWindow"_qs);
        // A window manager under load can take seconds to restack.
        constexpr int restackWait = 15000;
        const auto aboveTheEnvironment = [&] {
            return m_probe.framesInOrder({environment, idOf(*left)}) && m_probe.framesInOrder({environment, idOf(*right)})
                && m_probe.framesInOrder({idOf(*left), *working});
        };
        QTRY_VERIFY_WITH_TIMEOUT(aboveTheEnvironment(), restackWait);
        QCOMPARE(m_probe.activeWindow(), working);

        // A click on the bare picture.
        Presses presses(*left);
        m_probe.click({1000, 400});
        QTRY_COMPARE(presses.count, 1);
        if (shell)
            QCOMPARE(shell->presses, 0);
        QTRY_VERIFY_WITH_TIMEOUT(aboveTheEnvironment(), restackWait);

        // The environment's desktop is activated, as a click on it, a pager or its shell starting
        // again would: the window manager raises it. Ours go back over it and leave it the focus.
        // xfwm4 leaves the desktop window it activated over ours: neither a configure request
        // raising ours nor one lowering it moves it.
        if (m_probe.windowManagerName() == "Xfwm4") {
            m_x11->layer().live().stop(false);
            QSKIP("xfwm4 keeps an activated desktop window on top of its layer");
        }
        m_probe.activate(environment);
        QTRY_COMPARE(m_probe.activeWindow(), environment);
        QTRY_VERIFY(m_probe.framesInOrder({environment, idOf(*left)}) && m_probe.framesInOrder({environment, idOf(*right)}));
        QCOMPARE(m_probe.activeWindow(), environment);
        m_x11->layer().live().stop(false);
    }

    // Overlays and the live desktop are on every workspace, also after a switch, whatever
    // workspace the window manager would have put a window on.
    void onEveryWorkspace()
    {
        if (m_probe.numberOfDesktops().value_or(1) < 2)
            m_probe.requestDesktops(4);
        if (!QTest::qWaitFor([&] { return m_probe.numberOfDesktops().value_or(1) >= 2; }))
            QSKIP("the window manager keeps one workspace");
        const quint32 last = *m_probe.numberOfDesktops() - 1;
        const auto backHome = qScopeGuard([&] { m_probe.switchToDesktop(0); });

        m_x11->ui.showPicture();
        m_x11->ui.settings().setValue(Keys::wallpaperActive, true);
        m_x11->layer().link().show();
        const QList<LayerWindow *> overlays = m_x11->layer().link().windows();
        QVERIFY(!overlays.isEmpty());
        QTRY_VERIFY(allViewable(overlays));
        for (const LayerWindow *window : overlays)
            QCOMPARE(m_probe.desktop(idOf(*window)), 0xFFFFFFFFu);
        for (quint32 desktop : {last, quint32(1)}) {
            m_probe.switchToDesktop(desktop);
            QTRY_COMPARE(m_probe.currentDesktop(), desktop);
            QTRY_VERIFY(allViewable(overlays));
        }

        m_probe.switchToDesktop(0);
        QTRY_COMPARE(m_probe.currentDesktop(), 0u);
        m_x11->layer().live().start();
        const QList<LayerWindow *> live = m_x11->layer().live().windows();
        QTRY_VERIFY(allViewable(live));
        m_probe.switchToDesktop(last);
        QTRY_COMPARE(m_probe.currentDesktop(), last);
        QTRY_VERIFY(allViewable(live));
        m_x11->layer().live().stop(false);
    }
};

PELMORA_X11_TEST_MAIN(QApplication, TestLayerUnderWindowManagers)

#include "tst_LayerUnderWindowManagers.moc"
