#include "PressTarget.h"
#include "TestSupport.h"
#include "X11Probe.h"
#include "platform/WindowSystem.h"
#include "platform/x11/X11WindowSystem.h"

#include <QApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>

#include <memory>

namespace {

using Kind = WindowSystem::Kind;

xcb_window_t idOf(const QWidget &window) { return xcb_window_t(window.winId()); }

} // namespace

// On the private X server of tests/run-under-x11 (monitors LEFT and RIGHT, openbox), each fact
// read back by a second X client.
class TestX11WindowSystem : public QObject
{
    Q_OBJECT

    X11WindowSystem m_windows;
    X11Probe m_probe;

    // A window made as the desktop layer makes its windows: flags, winId(), kind, show().
    std::unique_ptr<PressTarget> window(const QRect &geometry, std::optional<Kind> kind)
    {
        const Qt::WindowFlags layer = kind == Kind::Overlay ? Qt::WindowStaysOnBottomHint : Qt::WindowFlags();
        auto target = std::make_unique<PressTarget>(geometry, Qt::FramelessWindowHint | layer);
        target->winId();
        if (kind)
            m_windows.setKind(target->winId(), *kind);
        return target;
    }

    // Shows the window and waits until the window manager has taken it and shown it in its frame.
    bool show(QWidget &window)
    {
        window.show();
        return QTest::qWaitFor([&] { return m_probe.managed(idOf(window)); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X server");
        QVERIFY(m_probe.connected());
        QVERIFY(dynamic_cast<X11WindowSystem *>(WindowSystem::forThisSession().get()));
        // openbox starts beside the test.
        QVERIFY(QTest::qWaitFor([&] { return m_windows.layerAvailable(); }));
    }

    void kindsAndStackingAsTheWindowManagerHasThem()
    {
        // Shown top first, so that the order of mapping alone would stack them the wrong way.
        const auto normal = window({300, 300, 400, 300}, std::nullopt);
        const auto overlay = window({0, 800, 1920, 280}, Kind::Overlay);
        const auto desktop = window({0, 0, 1920, 1080}, Kind::Desktop);
        // Sticky, as asked before mapping: openbox, which keeps no such state, drops it then.
        for (const QWidget *onDesktop : {desktop.get(), overlay.get()})
            QTRY_VERIFY(m_probe.states(idOf(*onDesktop)).contains("_NET_WM_STATE_STICKY"));
        QVERIFY(show(*normal));
        QVERIFY(show(*overlay));
        QVERIFY(show(*desktop));

        QCOMPARE(m_probe.windowTypes(idOf(*desktop)), QList<QByteArray>{"_NET_WM_WINDOW_TYPE_DESKTOP"});
        QVERIFY(!m_probe.windowTypes(idOf(*overlay)).contains("_NET_WM_WINDOW_TYPE_DESKTOP"));
        for (const QWidget *onDesktop : {desktop.get(), overlay.get()}) {
            QCOMPARE(m_probe.desktop(idOf(*onDesktop)), 0xFFFFFFFFu);
            const QList<QByteArray> states = m_probe.states(idOf(*onDesktop));
            QVERIFY2(states.contains("_NET_WM_STATE_SKIP_TASKBAR"), states.join(' '));
            QVERIFY2(states.contains("_NET_WM_STATE_SKIP_PAGER"), states.join(' '));
        }
        QVERIFY(m_probe.states(idOf(*overlay)).contains("_NET_WM_STATE_BELOW"));
        QVERIFY(!m_probe.states(idOf(*desktop)).contains("_NET_WM_STATE_BELOW"));
        // Where a window takes clicks is its own to say.
        QCOMPARE(m_probe.inputShape(idOf(*desktop)), QList<QRect>{QRect(0, 0, 1920, 1080)});
        QCOMPARE(m_probe.inputShape(idOf(*overlay)), QList<QRect>{QRect(0, 0, 1920, 280)});
        QVERIFY(m_probe.stackedInOrder({idOf(*desktop), idOf(*overlay), idOf(*normal)}));
    }

    void raiseOrdersInsideItsLayer()
    {
        const auto normal = window({300, 300, 400, 300}, std::nullopt);
        const auto first = window({0, 1010, 340, 52}, Kind::Overlay);
        const auto second = window({18, 940, 52, 52}, Kind::Overlay);
        QVERIFY(show(*normal));
        QVERIFY(show(*first));
        QVERIFY(show(*second));
        QTRY_VERIFY(m_probe.stackedInOrder({idOf(*first), idOf(*second), idOf(*normal)}));

        m_windows.raise(first->winId());
        QTRY_VERIFY(m_probe.stackedInOrder({idOf(*second), idOf(*first), idOf(*normal)}));
    }

    void workAreaPerMonitorLeavesOutPanels()
    {
        const QScreen &left = screenNamed(QStringLiteral("LEFT"));
        const QScreen &right = screenNamed(QStringLiteral("RIGHT"));
        QCOMPARE(m_windows.workArea(left), QRect(0, 0, 1920, 1080));

        {
            const xcb_window_t bottomPanel =
                m_probe.addPanel({0, 1040, 1920, 40}, {.bottom = 40, .bottomStartX = 0, .bottomEndX = 1919});
            const xcb_window_t rightPanel =
                m_probe.addPanel({2940, 0, 60, 1080}, {.right = 60, .rightStartY = 0, .rightEndY = 1079});
            const auto panelsGo = qScopeGuard([&] {
                m_probe.removePanel(bottomPanel);
                m_probe.removePanel(rightPanel);
            });
            // Once openbox lists them among its clients.
            QTRY_COMPARE(m_windows.workArea(left), QRect(0, 0, 1920, 1040));
            QTRY_COMPARE(m_windows.workArea(right), QRect(1920, 0, 1020, 1080));
            QCOMPARE(m_windows.area(left).panelEdge(), ScreenArea::Edge::Bottom);
            QCOMPARE(m_windows.area(right).panelEdge(), ScreenArea::Edge::Right);
        }
        // The panels gone, the whole monitors again.
        QTRY_COMPARE(m_windows.workArea(left), QRect(0, 0, 1920, 1080));
        QTRY_COMPARE(m_windows.workArea(right), QRect(1920, 0, 1080, 1080));
    }

    void clicksPassOutsideTheInputRegion()
    {
        // The desktop's own window of icons, as a file manager shows it, and over it a live
        // desktop window and a bar whose controls take clicks at its left end only.
        const auto icons = window({0, 0, 1920, 1080}, std::nullopt);
        icons->setAttribute(Qt::WA_X11NetWmWindowTypeDesktop);
        const auto live = window({0, 0, 1920, 1080}, Kind::Desktop);
        m_windows.setInputRegion(live->winId(), QRegion());
        const auto bar = window({0, 800, 1920, 280}, Kind::Overlay);
        const QRect controls(28, 100, 400, 150);
        m_windows.setInputRegion(bar->winId(), controls);
        QVERIFY(show(*icons));
        QVERIFY(show(*live));
        QVERIFY(show(*bar));
        QTRY_VERIFY(m_probe.stackedInOrder({idOf(*icons), idOf(*live), idOf(*bar)}));
        QCOMPARE(m_probe.inputShape(idOf(*bar)), QList<QRect>{controls});
        // openbox gives the frames the windows' shapes once it has taken them.
        QTRY_COMPARE(m_probe.frameInputShape(idOf(*bar)), QList<QRect>{controls});
        QTRY_VERIFY(m_probe.frameInputShape(idOf(*live)).isEmpty());

        m_probe.click({1500, 300}); // the live desktop only
        QTRY_COMPARE(icons->presses, 1);
        m_probe.click({1500, 900}); // the bar, beside its controls
        QTRY_COMPARE(icons->presses, 2);
        m_probe.click({40, 910}); // a control
        QTRY_COMPARE(bar->presses, 1);
        QCOMPARE(icons->presses, 2);
        QCOMPARE(live->presses, 0);

        // Shown again, the bar keeps its region; its kind is given again.
        bar->hide();
        QTRY_VERIFY(!m_probe.stacking().contains(idOf(*bar)));
        m_windows.setKind(bar->winId(), Kind::Overlay);
        QVERIFY(show(*bar));
        QVERIFY(m_probe.states(idOf(*bar)).contains("_NET_WM_STATE_BELOW"));
        QTRY_COMPARE(m_probe.frameInputShape(idOf(*bar)), QList<QRect>{controls});
        m_probe.click({1500, 900});
        QTRY_COMPARE(icons->presses, 3);
        QCOMPARE(bar->presses, 1);
    }

    void compositorIsTheSelectionOwner()
    {
        QVERIFY(!m_windows.compositing()); // plain Xvfb
        const QString xcompmgr = QStandardPaths::findExecutable(QStringLiteral("xcompmgr"));
        if (xcompmgr.isEmpty())
            QSKIP("xcompmgr is not installed");
        int changes = 0;
        QObject watcher;
        m_windows.watchCompositing(&watcher, [&] { ++changes; });
        QProcess compositor;
        compositor.start(xcompmgr, {});
        QVERIFY(compositor.waitForStarted());
        QTRY_VERIFY(m_windows.compositing());
        QTRY_COMPARE(changes, 1);
        compositor.terminate();
        QVERIFY(compositor.waitForFinished());
        QTRY_VERIFY(!m_windows.compositing());
        QTRY_VERIFY(changes >= 2);
    }

    void layerNeedsDesktopWindowsFromTheWindowManager()
    {
        const QList<QByteArray> supported = m_probe.supported();
        QVERIFY(supported.contains("_NET_WM_WINDOW_TYPE_DESKTOP"));
        auto restore = qScopeGuard([&] { m_probe.setSupported(supported); });
        QList<QByteArray> without = supported;
        without.removeAll("_NET_WM_WINDOW_TYPE_DESKTOP");
        m_probe.setSupported(without);
        QVERIFY(!m_windows.layerAvailable());
        m_probe.setSupported(supported);
        QVERIFY(m_windows.layerAvailable());
    }
};

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestX11WindowSystem test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_X11WindowSystem.moc"
