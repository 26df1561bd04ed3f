/*
 * Opens a separate xcb connection to the default display's screen. A QSocketNotifier on that
 * connection's socket hands every incoming event to a single handler. The connection also offers
 * small queries: a window's ancestor below the root, interned atoms, and added root event masks.
 * Destruction turns the notifier off before disconnecting.
 */
#include "X11Connection.h"

#include <cstdlib>
#include <cstring>

std::unique_ptr<X11Connection> X11Connection::open()
{
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Walks the server's roots to the screen the display name asked for. If that number is beyond
    // the server's screens, no root is left and open returns nothing.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<X11Connection>(new X11Connection(connection, screens.data->root, screenNumber));
}

X11Connection::X11Connection(xcb_connection_t *connection, xcb_window_t root, int screenNumber)
    : m_connection(connection)
    , m_root(root)
    , m_screenNumber(screenNumber)
    , m_notifier(std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read))
{
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { readEvents(); });
}

X11Connection::~X11Connection()
{
    // The notifier goes first, so its callback cannot run on a connection that has already been
    // disconnected.
    m_notifier.reset();
    xcb_disconnect(m_connection);
}

void X11Connection::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

void X11Connection::selectRootEvents(uint32_t mask)
{
    const auto attributes = x11Reply(
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, m_root), nullptr));
    // The new mask is ORed into this client's existing mask on the root, so events selected
    // earlier through this connection are kept.
    const uint32_t events = (attributes ? attributes->your_event_mask : 0) | mask;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &events);
    xcb_flush(m_connection);
}

void X11Connection::readEvents()
{
    if (xcb_connection_has_error(m_connection)) {
        // Once the connection has broken, the notifier is turned off so the socket stops waking
        // the event loop.
        m_notifier->setEnabled(false);
        return;
    }
    // Also drains what arrived while a reply was awaited.
    while (xcb_generic_event_t *next = xcb_poll_for_event(m_connection)) {
        // Each event is freed when the handler returns.
        const auto event = x11Reply(next);
        if (m_handler)
            m_handler(*event);
    }
}

xcb_window_t X11Connection::topLevelOf(xcb_window_t window) const
{
    // Window managers nest a client window a level or two deep.
    for (int depth = 0; depth < 8; ++depth) {
        const auto tree = x11Reply(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        if (!tree || tree->parent == XCB_NONE || tree->parent == m_root)
            return window;
        window = tree->parent;
    }
    return window;
}

xcb_atom_t X11Connection::atom(const char *name) const
{
    const auto reply = x11Reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, false, uint16_t(std::strlen(name)), name), nullptr));
    // Gives XCB_NONE when interning fails.
    return reply ? reply->atom : XCB_NONE;
}
