#include "FakeOutsideClickMonitor.h"
#include "UiFixture.h"
#include "desktop/DesktopGeometry.h"
#include "desktop/FloatingLook.h"
#include "desktop/FloatingLookWindow.h"
#include "model/WeatherModel.h"
#include "platform/Platform.h"
#include "platform/x11/XInputClickMonitor.h"

#include <QApplication>
#include <QAbstractButton>
#include <QScreen>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

namespace {

// The pointer as a user moves it, through the X server's test extension on a connection of its own.
class FakePointer
{
public:
    FakePointer()
        : m_connection(xcb_connect(nullptr, nullptr))
        , m_root(xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root)
    {
    }
    ~FakePointer() { xcb_disconnect(m_connection); }

    void moveTo(QPoint point)
    {
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, int16_t(point.x()), int16_t(point.y()), 0);
        sync();
    }
    void click(QPoint point)
    {
        moveTo(point);
        xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }

    // Whether a window manager has said it runs (openbox starts beside the test).
    bool windowManagerRuns()
    {
        const QByteArray name("_NET_SUPPORTING_WM_CHECK");
        const auto atom = reply(xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, name.size(), name.constData()), nullptr));
        if (!atom)
            return false;
        const auto property = reply(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, m_root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr));
        return property && xcb_get_property_value_length(property.get()) == 4;
    }

private:
    template<typename T>
    static std::unique_ptr<T, decltype(&std::free)> reply(T *value)
    {
        return {value, &std::free};
    }

    // A round trip: the server has acted on everything sent before it answers.
    void sync() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
};

} // namespace

// On the private X server of tests/run-under-x11, with openbox: monitors LEFT (1920 wide) and
// RIGHT (1080 wide) side by side, and nothing else on the screen.
class TestLookWindowX11 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X server");
        // A window mapped before the window manager runs is placed by it when it comes.
        FakePointer pointer;
        QTRY_VERIFY_WITH_TIMEOUT(pointer.windowManagerRuns(), 10000);
    }

    void theSessionHasRawEvents()
    {
        const auto monitor = OutsideClickMonitor::forThisSession();
        QVERIFY(dynamic_cast<XInputClickMonitor *>(monitor.get()));
    }

    // A click on the bare desktop closes the window; a click in it does not.
    void aClickOutsideCloses()
    {
        UiFixture ui;
        Platform::setOutsideClickMonitor(XInputClickMonitor::connect());
        OutsideClickMonitor &monitor = Platform::outsideClickMonitor();
        FakePointer pointer;
        pointer.moveTo({900, 500});
        DesktopGeometry geometry;
        FloatingLook floating(ui.model(), geometry);
        floating.open(false);
        FloatingLookWindow *window = floating.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(monitor.installedCount(), 1);

        auto *reset = UiFixture::child<QAbstractButton>(*window, u"resetButton"_qs);
        pointer.click(reset->mapToGlobal(reset->rect().center()));
        QTRY_COMPARE(ui.settings().value(Keys::shadeText), 0.0);
        // The click's raw event stood in the monitor's socket before the fake pointer's round trip
        // came back; one pass of the event loop reads it. A report would have removed the handler.
        QCoreApplication::processEvents();
        QCOMPARE(monitor.installedCount(), 1);
        QVERIFY(floating.isOpen());

        pointer.click({1500, 150});
        QTRY_VERIFY(!floating.isOpen());
        QCOMPARE(monitor.installedCount(), 0);
    }

    void opensOnTheScreenUnderThePointer()
    {
        UiFixture ui;
        FakePointer pointer;
        DesktopGeometry geometry;
        FloatingLook floating(ui.model(), geometry);
        for (const QPoint &at : {QPoint(2400, 500), QPoint(300, 500)}) {
            pointer.moveTo(at);
            floating.open(true);
            QVERIFY(QTest::qWaitForWindowExposed(floating.window()));
            QScreen *under = QGuiApplication::screenAt(at);
            QVERIFY(under);
            QCOMPARE(floating.window()->screen(), under);
            QCOMPARE(floating.window()->x(), under->availableGeometry().x() + 30);
            floating.close();
        }
    }
};

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestLookWindowX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_LookWindowX11.moc"
