#include "FakeScreens.h"
#include "PressTarget.h"
#include "X11LayerFixture.h"
#include "X11Probe.h"
#include "X11Test.h"
#include "desktop/DesktopLink.h"
#include "desktop/DockShade.h"
#include "desktop/InfoBar.h"
#include "desktop/LayerWindow.h"
#include "desktop/LiveDesktop.h"
#include "model/WeatherModel.h"
#include "pictures/WallpaperFiles.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>

namespace {

// Within the little a JPEG file and a scaled read change.
bool near(const QColor &seen, const QColor &expected)
{
    return std::abs(seen.red() - expected.red()) <= 14 && std::abs(seen.green() - expected.green()) <= 14
        && std::abs(seen.blue() - expected.blue()) <= 14;
}

QRegion regionOf(const QList<QRect> &rectangles)
{
    QRegion region;
    for (const QRect &rectangle : rectangles)
        region += rectangle;
    return region;
}

} // namespace

// On the private X server of tests/run-under-x11 (monitors LEFT 1920 and RIGHT 1080 wide, side
// by side, with openbox), with a panel along the bottom of LEFT that reserves 40 pixels; every
// fact read back by a second X client.
class TestDesktopLayerX11 : public QObject
{
    Q_OBJECT

    X11Probe m_probe;
    xcb_window_t m_panel = XCB_NONE;
    std::unique_ptr<X11LayerFixture> m_x11;

    bool managed(const QWidget &window) { return m_probe.managed(idOf(window)); }

    bool allManaged(const QList<LayerWindow *> &windows)
    {
        return std::all_of(windows.cbegin(), windows.cend(), [&](const LayerWindow *w) { return managed(*w); });
    }

    LayerWindow *onScreen(const QList<LayerWindow *> &windows, const QString &name, const QString &screen)
    {
        const QRect frame = screenNamed(screen).geometry();
        for (LayerWindow *window : windows) {
            if (window->objectName() == name && frame.contains(window->geometry().center()))
                return window;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        PELMORA_INIT_X11_TEST();
        QVERIFY(m_probe.connected());
        m_panel = m_probe.addPanel({0, 1040, 1920, 40}, {.bottom = 40, .bottomStartX = 0, .bottomEndX = 1919});
    }

    void cleanupTestCase()
    {
        if (m_panel != XCB_NONE)
            m_probe.removePanel(m_panel);
    }

    void init()
    {
        m_x11 = std::make_unique<X11LayerFixture>();
        QVERIFY(Platform::windowSystem().layerAvailable());
    }

    void cleanup() { m_x11.reset(); }

    void workAreaPerMonitor()
    {
        WindowSystem &windows = Platform::windowSystem();
        QTRY_COMPARE(windows.workArea(screenNamed(u"LEFT"_qs)), QRect(0, 0, 1920, 1040));
        QCOMPARE(windows.workArea(screenNamed(u"RIGHT"_qs)), QRect(1920, 0, 1080, 1080));
    }

    // Overlays lie below the ordinary windows and above the desktop's own; the info bar lets a
    // click on its empty part through to the desktop beneath and takes one on its controls.
    void overlaysOnTheDesktop()
    {
        QTRY_COMPARE(Platform::windowSystem().workArea(screenNamed(u"LEFT"_qs)), QRect(0, 0, 1920, 1040));
        // The desktop's own window of icons, as a file manager shows it, and a window at work.
        PressTarget icons(QRect(0, 0, 1920, 1080), Qt::FramelessWindowHint);
        // Qt keeps the type only once the native window exists.
        icons.winId();
        icons.setAttribute(Qt::WA_X11NetWmWindowTypeDesktop);
        PressTarget normal(QRect(1300, 100, 400, 300));
        icons.show();
        normal.show();
        QTRY_VERIFY(managed(icons) && managed(normal));

        m_x11->ui.showPicture();
        m_x11->ui.settings().setValue(Keys::wallpaperActive, true);
        m_x11->layer().link().show();
        const QList<LayerWindow *> overlays = m_x11->layer().link().windows();
        QCOMPARE(overlays.size(), 2);
        QTRY_VERIFY(allManaged(overlays));
        LayerWindow *bar = onScreen(overlays, u"infoBarWindow"_qs, u"LEFT"_qs);
        QVERIFY(bar);
        // Windows are placed once more when mapped (PlaceWhenMapped): wait for the last place.
        QTRY_COMPARE(bar->geometry(), QRect(0, 830, 1920, 250));
        QTRY_COMPARE(onScreen(overlays, u"infoBarWindow"_qs, u"RIGHT"_qs)->geometry(), QRect(1920, 870, 1080, 210));
        for (const LayerWindow *window : overlays) {
            QVERIFY(!m_probe.windowTypes(idOf(*window)).contains("_NET_WM_WINDOW_TYPE_DESKTOP"));
            const QList<QByteArray> states = m_probe.states(idOf(*window));
            for (const char *state : {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
                QVERIFY2(states.contains(state), states.join(' '));
            QCOMPARE(m_probe.desktop(idOf(*window)), 0xFFFFFFFFu);
        }
        QTRY_VERIFY(m_probe.stackedInOrder({idOf(icons), idOf(*bar), idOf(normal)}));

        // Once openbox has given the bar's frame the bar's shape.
        const QRegion controls = [&] {
            QRegion region;
            for (QWidget *control : static_cast<InfoBar *>(bar->view())->controls())
                region += QRect(control->mapTo(bar, QPoint(0, 0)), control->size());
            return region;
        }();
        QTRY_COMPARE(regionOf(m_probe.frameInputShape(idOf(*bar))), controls);
        m_probe.click({1500, 900});
        QTRY_COMPARE(icons.presses, 1);

        auto *close = UiFixture::child<QWidget>(*bar, u"hideInfoBarButton"_qs);
        m_probe.click(close->mapToGlobal(close->rect().center()));
        QTRY_VERIFY(m_x11->ui.settings().value(Keys::infoBarHidden));
        QCOMPARE(icons.presses, 1);
    }

    // The live desktop's windows are desktop windows below everything, its bars above them and
    // below the ordinary windows.
    void liveDesktopStacking()
    {
        PressTarget icons(QRect(0, 0, 1920, 1080), Qt::FramelessWindowHint);
        // Qt keeps the type only once the native window exists.
        icons.winId();
        icons.setAttribute(Qt::WA_X11NetWmWindowTypeDesktop);
        PressTarget normal(QRect(300, 300, 400, 300));
        icons.show();
        normal.show();
        QTRY_VERIFY(managed(icons) && managed(normal));
        m_x11->layer().live().start();
        const QList<LayerWindow *> windows = m_x11->layer().live().windows();
        QCOMPARE(windows.size(), 4);
        QTRY_VERIFY(allManaged(windows));

        LayerWindow *leftDesktop = onScreen(windows, u"liveDesktopWindow"_qs, u"LEFT"_qs);
        LayerWindow *rightDesktop = onScreen(windows, u"liveDesktopWindow"_qs, u"RIGHT"_qs);
        LayerWindow *leftBar = onScreen(windows, u"liveButtonBar"_qs, u"LEFT"_qs);
        LayerWindow *rightBar = onScreen(windows, u"liveButtonBar"_qs, u"RIGHT"_qs);
        QVERIFY(leftDesktop && rightDesktop && leftBar && rightBar);
        QTRY_COMPARE(leftDesktop->geometry(), QRect(0, 0, 1920, 1080));
        // Above the panel's strip.
        QTRY_COMPARE(leftBar->geometry(), QRect(44, 1040 - 18 - 52, 340, 52));
        QTRY_COMPARE(rightBar->geometry(), QRect(1964, 1080 - 18 - 52, 340, 52));
        for (const LayerWindow *desktop : {leftDesktop, rightDesktop}) {
            QCOMPARE(m_probe.windowTypes(idOf(*desktop)), QList<QByteArray>{"_NET_WM_WINDOW_TYPE_DESKTOP"});
            QCOMPARE(m_probe.desktop(idOf(*desktop)), 0xFFFFFFFFu);
        }
        for (const LayerWindow *bar : {leftBar, rightBar})
            QVERIFY(m_probe.states(idOf(*bar)).contains("_NET_WM_STATE_BELOW"));
        // Over the desktop's icons, which still get the clicks.
        QTRY_VERIFY(m_probe.stackedInOrder({idOf(icons), idOf(*leftDesktop), idOf(*leftBar), idOf(normal)}));
        QTRY_VERIFY(m_probe.stackedInOrder({idOf(*rightDesktop), idOf(*rightBar), idOf(normal)}));

        // A click on the picture stays with it: the desktop beneath, which the window manager
        // would raise over it, never gets it.
        Presses presses(*leftDesktop);
        m_probe.click({1000, 200});
        QTRY_COMPARE(presses.count, 1);
        QCOMPARE(icons.presses, 0);
        m_x11->layer().live().stop(false);
        QTRY_VERIFY(!m_probe.stacking().contains(idOf(*leftDesktop)));
    }

    // Without a compositor the overlays paint our own picture, as the wallpaper code wrote it for
    // their screen, beneath themselves; a compositor coming or going rebuilds them for it.
    void overlaysOverOurPictureWithAndWithoutCompositor()
    {
        QVERIFY(!Platform::windowSystem().compositing());
        m_x11->ui.fakes.screens->screens = {{u"LEFT"_qs, QRect(0, 0, 1920, 1080), 1.0},
                                        {u"RIGHT"_qs, QRect(1920, 0, 1080, 1080), 1.0}};
        const QColor red(200, 40, 40), green(40, 160, 60), blue(40, 60, 200), grey(128, 128, 128);
        // The latest set: LEFT red on its left half and green on its right, RIGHT blue; and a
        // white picture of an earlier set.
        const QString folder = WallpaperFiles::folder();
        QDir().mkpath(folder);
        QImage left(1920, 1080, QImage::Format_RGB32);
        left.fill(red);
        QPainter(&left).fillRect(960, 0, 960, 1080, green);
        QVERIFY(left.save(folder + u'/' + WallpaperFiles::fileName(7, 2000, 0), "JPEG", 95));
        QImage right(1080, 1080, QImage::Format_RGB32);
        right.fill(blue);
        QVERIFY(right.save(folder + u'/' + WallpaperFiles::fileName(7, 2000, 1), "JPEG", 95));
        QImage earlier(1920, 1080, QImage::Format_RGB32);
        earlier.fill(Qt::white);
        QVERIFY(earlier.save(folder + u'/' + WallpaperFiles::fileName(5, 1000, 0), "JPEG", 95));
        const auto tidy = qScopeGuard([&] { QDir(folder).removeRecursively(); });
        // The environment's desktop, grey, for a compositor to blend with.
        QWidget icons(nullptr, Qt::FramelessWindowHint);
        icons.setGeometry(0, 0, 3000, 1080);
        icons.setAutoFillBackground(true);
        icons.setPalette(QPalette(grey));
        icons.winId();
        icons.setAttribute(Qt::WA_X11NetWmWindowTypeDesktop);
        icons.show();
        QTRY_VERIFY(managed(icons));

        m_x11->ui.showPicture();
        m_x11->ui.settings().setValue(Keys::wallpaperActive, true);
        m_x11->layer().link().show();
        QTRY_VERIFY(allManaged(m_x11->layer().link().windows()));
        QTRY_COMPARE(onScreen(m_x11->layer().link().windows(), u"infoBarWindow"_qs, u"LEFT"_qs)->geometry(),
                     QRect(0, 830, 1920, 250));
        const auto colourAt = [&](QPoint point) { return QColor(m_probe.grab(QRect(point, QSize(1, 1))).pixel(0, 0)); };
        // The bars' top rows, where their gradient is still clear.
        QTRY_VERIFY2(near(colourAt({400, 832}), red), qPrintable(colourAt({400, 832}).name()));
        QVERIFY(near(colourAt({1500, 832}), green));
        QTRY_VERIFY(near(colourAt({2400, 872}), blue));

        const QString xcompmgr = QStandardPaths::findExecutable(u"xcompmgr"_qs);
        PELMORA_REQUIRE_TOOL(!xcompmgr.isEmpty(), "xcompmgr");
        const auto translucent = [&] {
            const QList<LayerWindow *> windows = m_x11->layer().link().windows();
            return !windows.isEmpty() && std::all_of(windows.cbegin(), windows.cend(), [](const LayerWindow *w) {
                return w->translucent();
            });
        };
        QProcess compositor;
        compositor.start(xcompmgr, {});
        QVERIFY(compositor.waitForStarted());
        QTRY_VERIFY(translucent());
        QTRY_VERIFY(allManaged(m_x11->layer().link().windows()));
        QTRY_VERIFY2(near(colourAt({400, 832}), grey), qPrintable(colourAt({400, 832}).name()));
        compositor.terminate();
        QVERIFY(compositor.waitForFinished());
        QTRY_VERIFY(!m_x11->layer().link().windows().isEmpty() && !m_x11->layer().link().windows().constFirst()->translucent());
        QTRY_VERIFY(near(colourAt({400, 832}), red));
    }

    // The shade beside a left panel starts at the screen's edge, under the panel, where the
    // window manager would rather place a window clear of the panel's strip.
    void shadeBesideALeftPanel()
    {
        const xcb_window_t panel = m_probe.addPanel({0, 0, 56, 1040}, {.left = 56, .leftStartY = 0, .leftEndY = 1039});
        const auto panelGoes = qScopeGuard([&] { m_probe.removePanel(panel); });
        QTRY_COMPARE(Platform::windowSystem().workArea(screenNamed(u"LEFT"_qs)), QRect(56, 0, 1864, 1040));
        LayerWindow shade(WindowSystem::Kind::Overlay, LayerWindow::Clicks::PassThrough, QRect(0, 0, 226, 1080),
                          new DockShade(ScreenArea::Edge::Left));
        shade.present();
        QTRY_VERIFY(managed(shade));
        QTRY_COMPARE(m_probe.frame(idOf(shade)), QRect(0, 0, 226, 1080));
        QTRY_COMPARE(shade.geometry(), QRect(0, 0, 226, 1080));
    }

    // The main window goes while the live desktop is on and comes back where it was, where the
    // window manager would place the window it maps again elsewhere.
    void mainWindowBackInItsPlace()
    {
        // Placed by the window manager, as the application's is.
        QWidget &main = m_x11->mainWindow;
        main.resize(1280, 800);
        main.setWindowTitle(u"Pelmora"_qs);
        main.show();
        QTRY_VERIFY(managed(main));
        // Moved by the user to where the window manager would not put it.
        QTRY_VERIFY(m_probe.frame(idOf(main)).isValid());
        const QRect placed = m_probe.frame(idOf(main));
        m_probe.moveFrame(idOf(main), {400, 60});
        QRect frame;
        QTRY_VERIFY((frame = m_probe.frame(idOf(main))) != placed);
        QTRY_COMPARE(main.geometry(), frame);
        for (int round = 0; round < 2; ++round) {
            m_x11->layer().live().start();
            QTRY_VERIFY(!m_probe.viewable(idOf(main)));
            m_x11->layer().live().stop(false);
            QTRY_VERIFY(m_probe.viewable(idOf(main)));
            // A loaded X server with the window manager may take a while to settle the place.
            QTRY_COMPARE_WITH_TIMEOUT(m_probe.frame(idOf(main)), frame, 15000);
            // The window is placed twice, a pixel apart, to be sure Qt sends the place: the next
            // round saves the place Qt holds, so it waits until Qt has heard of the last one.
            QTRY_COMPARE(main.geometry(), frame);
        }
    }
};

PELMORA_X11_TEST_MAIN(QApplication, TestDesktopLayerX11)

#include "tst_DesktopLayerX11.moc"
