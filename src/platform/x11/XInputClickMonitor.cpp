#include "XInputClickMonitor.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>

namespace {

template<typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template<typename T>
Reply<T> owned(T *reply)
{
    return Reply<T>(reply, &std::free);
}

constexpr std::uint32_t leftButton = 1;
constexpr std::uint32_t rightButton = 3;

} // namespace

std::unique_ptr<XInputClickMonitor> XInputClickMonitor::connect()
{
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    const auto fail = [connection] {
        xcb_disconnect(connection);
        return nullptr;
    };
    if (xcb_connection_has_error(connection))
        return fail();
    const xcb_query_extension_reply_t *xinput = xcb_get_extension_data(connection, &xcb_input_id);
    if (!xinput || !xinput->present)
        return fail();
    const auto version = owned(xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr));
    if (!version || version->major_version < 2 || (version->major_version == 2 && version->minor_version < 1))
        return fail();

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return fail();
    return std::unique_ptr<XInputClickMonitor>(new XInputClickMonitor(connection, screens.data->root, xinput->major_opcode));
}

XInputClickMonitor::XInputClickMonitor(xcb_connection_t *connection, std::uint32_t root, std::uint8_t xinputOpcode)
    : m_connection(connection)
    , m_root(root)
    , m_xinputOpcode(xinputOpcode)
    , m_notifier(std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read))
{
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { readEvents(); });
}

XInputClickMonitor::~XInputClickMonitor()
{
    m_notifier.reset();
    xcb_disconnect(m_connection);
}

void XInputClickMonitor::setWatching(bool on)
{
    struct
    {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, on ? std::uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS) : 0};
    xcb_input_xi_select_events(m_connection, m_root, 1, &mask.head);
    xcb_flush(m_connection);
}

void XInputClickMonitor::readEvents()
{
    if (xcb_connection_has_error(m_connection)) {
        m_notifier->setEnabled(false);
        return;
    }
    // Also drains what arrived while this waited for a reply below.
    while (xcb_generic_event_t *next = xcb_poll_for_event(m_connection)) {
        const auto event = owned(next);
        if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
            continue;
        const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event.get());
        if (generic->extension != m_xinputOpcode || generic->event_type != XCB_INPUT_RAW_BUTTON_PRESS)
            continue;
        const auto *press = reinterpret_cast<const xcb_input_raw_button_press_event_t *>(event.get());
        if ((press->detail == leftButton || press->detail == rightButton) && installedCount() > 0 && !pointerIsOverOwnWindow())
            report();
    }
}

bool XInputClickMonitor::pointerIsOverOwnWindow()
{
    const auto pointer = owned(xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
    // On the root window itself: the bare desktop.
    if (!pointer || pointer->child == XCB_NONE)
        return false;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (window->isVisible() && window->handle() && topLevelOf(std::uint32_t(window->winId())) == pointer->child)
            return true;
    }
    return false;
}

std::uint32_t XInputClickMonitor::topLevelOf(std::uint32_t window)
{
    // Window managers nest a client window a level or two deep.
    for (int depth = 0; depth < 8; ++depth) {
        const auto tree = owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        if (!tree || tree->parent == XCB_NONE || tree->parent == m_root)
            return window;
        window = tree->parent;
    }
    return window;
}
