#include "DesktopStacking.h"

#include "X11Connection.h"

#include <QHash>
#include <QTimer>

#include <algorithm>

namespace {

// At most this many raises of one window in this many milliseconds.
constexpr qsizetype restackBurst = 8;
constexpr qint64 restackSpan = 5000;
// A window manager puts a client window this deep in its frames at most.
constexpr int clientDepth = 3;

} // namespace

DesktopStacking::DesktopStacking(X11Connection &connection)
    : m_connection(connection)
    , m_windowType(connection.atom("_NET_WM_WINDOW_TYPE"))
    , m_desktopType(connection.atom("_NET_WM_WINDOW_TYPE_DESKTOP"))
    , m_restackWindow(connection.atom("_NET_RESTACK_WINDOW"))
    , m_supported(connection.atom("_NET_SUPPORTED"))
{
    m_clock.start();
    connection.selectRootEvents(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
}

void DesktopStacking::hold(xcb_window_t window)
{
    // Its own events, its end among them: the root hears only of the frame around it.
    const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection.get(), window, XCB_CW_EVENT_MASK, &events);
    m_held.insert(window);
    scheduleCheck();
}

void DesktopStacking::handle(const xcb_generic_event_t &event)
{
    switch (event.response_type & 0x7f) {
    case XCB_DESTROY_NOTIFY:
        m_held.remove(reinterpret_cast<const xcb_destroy_notify_event_t &>(event).window);
        m_raises.remove(reinterpret_cast<const xcb_destroy_notify_event_t &>(event).window);
        break;
    case XCB_CONFIGURE_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_REPARENT_NOTIFY:
    case XCB_CIRCULATE_NOTIFY:
        if (!m_held.isEmpty())
            scheduleCheck();
        break;
    }
}

void DesktopStacking::scheduleCheck()
{
    // One look at the stacking for all the events of one turn.
    if (m_checkQueued)
        return;
    m_checkQueued = true;
    QTimer::singleShot(0, &m_context, [this] {
        m_checkQueued = false;
        check();
        m_connection.readEvents();
    });
}

void DesktopStacking::check()
{
    if (m_held.isEmpty())
        return;
    xcb_connection_t *c = m_connection.get();
    const auto tree = x11Reply(xcb_query_tree_reply(c, xcb_query_tree(c, m_connection.root()), nullptr));
    if (!tree)
        return;
    const xcb_window_t *childList = xcb_query_tree_children(tree.get());
    const QList<xcb_window_t> children(childList, childList + xcb_query_tree_children_length(tree.get()));

    // Where our windows lie: the place of their frames among the root's children.
    QHash<xcb_window_t, qsizetype> placeOf;
    qsizetype lowest = children.size();
    for (xcb_window_t window : std::as_const(m_held)) {
        const qsizetype place = children.indexOf(m_connection.topLevelOf(window));
        if (place < 0)
            continue;
        placeOf.insert(window, place);
        lowest = std::min(lowest, place);
    }

    // The viewable frames above the lowest of ours, and the desktop windows of others in them.
    QList<xcb_get_window_attributes_cookie_t> attributeCookies;
    for (qsizetype i = lowest + 1; i < children.size(); ++i)
        attributeCookies.append(xcb_get_window_attributes(c, children[i]));
    QHash<xcb_window_t, xcb_window_t> topOf;
    QList<xcb_window_t> level;
    for (qsizetype i = lowest + 1; i < children.size(); ++i) {
        const auto attributes = x11Reply(xcb_get_window_attributes_reply(c, attributeCookies[i - lowest - 1], nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !attributes->override_redirect) {
            level.append(children[i]);
            topOf.insert(children[i], children[i]);
        }
    }
    // The frames that hold a desktop window of another program.
    QSet<xcb_window_t> desktopIn;
    for (int depth = 0; depth < clientDepth && !level.isEmpty(); ++depth) {
        QList<xcb_get_property_cookie_t> types;
        QList<xcb_query_tree_cookie_t> trees;
        for (xcb_window_t window : std::as_const(level)) {
            types.append(xcb_get_property(c, false, window, m_windowType, XCB_ATOM_ATOM, 0, 16));
            trees.append(xcb_query_tree(c, window));
        }
        QList<xcb_window_t> next;
        for (qsizetype i = 0; i < level.size(); ++i) {
            const auto type = x11Reply(xcb_get_property_reply(c, types[i], nullptr));
            const auto below = x11Reply(xcb_query_tree_reply(c, trees[i], nullptr));
            const xcb_window_t top = topOf.value(level[i]);
            if (type && type->format == 32 && !m_held.contains(level[i])) {
                const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(type.get()));
                if (std::find(atoms, atoms + type->value_len, m_desktopType) != atoms + type->value_len)
                    desktopIn.insert(top);
            }
            if (!below)
                continue;
            const xcb_window_t *inner = xcb_query_tree_children(below.get());
            for (int k = 0; k < xcb_query_tree_children_length(below.get()); ++k) {
                next.append(inner[k]);
                topOf.insert(inner[k], top);
            }
        }
        level = next;
    }

    for (auto it = placeOf.cbegin(); it != placeOf.cend(); ++it) {
        bool covered = false;
        for (qsizetype i = it.value() + 1; i < children.size() && !covered; ++i)
            covered = desktopIn.contains(children[i]);
        if (covered && mayRaise(it.key()))
            raise(it.key());
    }
    xcb_flush(c);
}

bool DesktopStacking::mayRaise(xcb_window_t window)
{
    const qint64 now = m_clock.elapsed();
    QList<qint64> &raises = m_raises[window];
    raises.removeIf([now](qint64 at) { return now - at > restackSpan; });
    if (raises.size() >= restackBurst)
        return false;
    raises.append(now);
    return true;
}

void DesktopStacking::raise(xcb_window_t window)
{
    // To the top of the desktop windows' layer, which lies right above theirs and below every
    // other window. With no sibling named: window managers weigh a sibling against the windows
    // around it and may leave the window where it is (kwin).
    xcb_connection_t *c = m_connection.get();
    const auto supported = x11Reply(xcb_get_property_reply(
        c, xcb_get_property(c, false, m_connection.root(), m_supported, XCB_ATOM_ATOM, 0, 1024), nullptr));
    bool restackMessage = false;
    if (supported && supported->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(supported.get()));
        restackMessage = std::find(atoms, atoms + supported->value_len, m_restackWindow) != atoms + supported->value_len;
    }
    if (restackMessage) {
        // As a pager asks it, which window managers grant without a focus-stealing check.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_restackWindow;
        message.data.data32[0] = 2;
        message.data.data32[1] = XCB_NONE;
        message.data.data32[2] = XCB_STACK_MODE_ABOVE;
        xcb_send_event(c, false, m_connection.root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char *>(&message));
    } else {
        // A configure request, which xfwm4 (no _NET_RESTACK_WINDOW) grants.
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    }
}
