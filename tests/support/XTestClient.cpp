/*
 * Drives the test's X server as a separate client over its own XCB connection. Pointer motion and
 * clicks are faked through the XTEST extension, focus is set directly, and windows are made on the
 * first screen's root. Each public action ends with sync(), so the server has acted before the
 * call returns. focusOwnWindow and waitForWindowManager both build on createWindow and poll
 * through waitFor. The client's own window lives until destruction, while each probe is destroyed
 * after its try.
 */
#include "XTestClient.h"

#include <QByteArray>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

namespace {

// XCB replies are allocated with malloc and must be released with free. A null reply, as on an
// error such as a window that no longer exists, gives an empty pointer that callers test.
template<typename T>
std::unique_ptr<T, decltype(&std::free)> owned(T *reply)
{
    return {reply, &std::free};
}

} // namespace

// A null display name makes xcb_connect use DISPLAY. The root is taken from the first screen in
// the setup.
XTestClient::XTestClient()
    : m_connection(xcb_connect(nullptr, nullptr))
    , m_root(xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root)
{
}

XTestClient::~XTestClient()
{
    // Only the window made by focusOwnWindow is destroyed here; the probes are destroyed as they
    // are made.
    if (m_window)
        xcb_destroy_window(m_connection, m_window);
    xcb_disconnect(m_connection);
}

void XTestClient::moveTo(QPoint point)
{
    // Detail 0 makes the motion absolute on the root, so the point is in screen coordinates, cut
    // to the protocol's 16 bits.
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, int16_t(point.x()), int16_t(point.y()), 0);
    sync();
}

void XTestClient::click(QPoint point, unsigned char button)
{
    moveTo(point);
    // Press and release carry no position: they act where moveTo has just put the pointer.
    xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
}

void XTestClient::focus(unsigned int window)
{
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    sync();
}

unsigned int XTestClient::createWindow(QRect frame)
{
    const xcb_window_t window = xcb_generate_id(m_connection);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    // This is a top-level window on the root visual, with no border and no attributes, so a
    // running window manager takes its map request and reparents it.
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, int16_t(frame.x()), int16_t(frame.y()), uint16_t(frame.width()),
                      uint16_t(frame.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_map_window(m_connection, window);
    sync();
    return window;
}

template<typename Condition>
bool XTestClient::waitFor(int attempts, Condition condition)
{
    // The condition is tried before the first sleep. With 100 attempts the wait is at most about 5
    // s; with 10 it is about 0.5 s.
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (condition())
            return true;
        QThread::msleep(50);
    }
    return false;
}

bool XTestClient::focusOwnWindow()
{
    // The window is made once per client and reused on later calls.
    if (!m_window)
        m_window = createWindow(QRect(2500, 300, 200, 150));
    const bool shown = waitFor(100, [this] {
        // A null reply counts as not shown. Viewable needs the window and all its ancestors
        // mapped, so it holds only once the manager has mapped it.
        const auto attributes = owned(xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, m_window), nullptr));
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    });
    if (shown)
        focus(m_window);
    return shown;
}

bool XTestClient::waitForWindowManager()
{
    // A probe mapped while the window manager starts up may be passed over: each try maps a new one.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const xcb_window_t probe = createWindow(QRect(0, 0, 10, 10));
        const bool framed = waitFor(10, [this, probe] {
            const auto tree = owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, probe), nullptr));
            // A top-level window's parent is the root until a manager reparents it into a frame.
            // Twenty tries of 10 polls each bound the wait at about 10 s.
            return tree && tree->parent != m_root;
        });
        // The probe is destroyed whether or not it was framed, so none is left on screen before
        // the next try.
        xcb_destroy_window(m_connection, probe);
        sync();
        if (framed)
            return true;
    }
    return false;
}

void XTestClient::sync()
{
    // Any request with a reply serves; the reply is only freed.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}
