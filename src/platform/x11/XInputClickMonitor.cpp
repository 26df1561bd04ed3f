/*
 * Watches for clicks anywhere on the X server on a connection of its own and reports those that
 * land outside the application. connect opens the connection, checks that the server has XInput
 * 2.1 or later, and only then builds the monitor. The constructor installs a handler that narrows
 * the connection's events to raw presses of buttons 1 and 3. It reports one only while some
 * watcher is installed and the pointer is not over a visible top-level window of the application.
 * setWatching turns the raw-press selection on the root window on or off.
 */
#include "XInputClickMonitor.h"

#include "X11Connection.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xinput.h>

namespace {

// X core button numbers: 1 is the left button and 3 the right, so middle clicks and wheel steps
// never count.
constexpr std::uint32_t leftButton = 1;
constexpr std::uint32_t rightButton = 3;

} // namespace

std::unique_ptr<XInputClickMonitor> XInputClickMonitor::connect()
{
    std::unique_ptr<X11Connection> connection = X11Connection::open();
    if (!connection)
        return nullptr;
    xcb_connection_t *c = connection->get();
    const xcb_query_extension_reply_t *xinput = xcb_get_extension_data(c, &xcb_input_id);
    if (!xinput || !xinput->present)
        return nullptr;
    // Asks for 2.2 and accepts any server that answers 2.1 or later; for example, a reply of 2.0
    // makes connect return nothing.
    const auto version = x11Reply(xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr));
    if (!version || version->major_version < 2 || (version->major_version == 2 && version->minor_version < 1))
        return nullptr;
    return std::unique_ptr<XInputClickMonitor>(new XInputClickMonitor(std::move(connection), xinput->major_opcode));
}

XInputClickMonitor::XInputClickMonitor(std::unique_ptr<X11Connection> connection, std::uint8_t xinputOpcode)
    : m_connection(std::move(connection))
    , m_xinputOpcode(xinputOpcode)
{
    m_connection->setHandler([this](const xcb_generic_event_t &event) {
        // The top bit marks an event sent by another client, so it is masked off before the type
        // is compared.
        if ((event.response_type & 0x7f) != XCB_GE_GENERIC)
            return;
        const auto &generic = reinterpret_cast<const xcb_ge_generic_event_t &>(event);
        if (generic.extension != m_xinputOpcode || generic.event_type != XCB_INPUT_RAW_BUTTON_PRESS)
            return;
        const auto &press = reinterpret_cast<const xcb_input_raw_button_press_event_t &>(event);
        if ((press.detail == leftButton || press.detail == rightButton) && installedCount() > 0 && !pointerIsOverOwnWindow())
            report();
    });
}

XInputClickMonitor::~XInputClickMonitor() = default;

void XInputClickMonitor::setWatching(bool on)
{
    struct
    {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, on ? std::uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS) : 0};
    xcb_input_xi_select_events(m_connection->get(), m_connection->root(), 1, &mask.head);
    // Flushed at once, since the request would otherwise wait in the connection's buffer.
    xcb_flush(m_connection->get());
}

bool XInputClickMonitor::pointerIsOverOwnWindow()
{
    xcb_connection_t *c = m_connection->get();
    // child is the root window's child that holds the pointer, which is a top-level window or its
    // frame; that is why each window below is compared through topLevelOf.
    const auto pointer = x11Reply(xcb_query_pointer_reply(c, xcb_query_pointer(c, m_connection->root()), nullptr));
    // On the root window itself: the bare desktop.
    if (!pointer || pointer->child == XCB_NONE)
        return false;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        // handle() is checked first because winId() would create a native window for a window that
        // has none.
        if (window->isVisible() && window->handle()
            && m_connection->topLevelOf(xcb_window_t(window->winId())) == pointer->child)
            return true;
    }
    return false;
}
