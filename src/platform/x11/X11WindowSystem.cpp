/*
 * Provides X11 window-system helpers. Most of them work on Qt's own xcb connection, which the
 * constructor takes. On it they set EWMH states and types, request restacks, read the compositing
 * manager and panel struts, and set input shapes. Input shapes are kept per window and set again
 * from Qt's native event filter whenever that window is mapped. A second X11Connection, opened by
 * watcher on first need, carries XFixes selection events for compositing watchers and the stacking
 * events DesktopStacking acts on; handleWatched dispatches both kinds. Most methods do nothing, or
 * return a default, without connected().
 */
#include "X11WindowSystem.h"

#include "DesktopStacking.h"
#include "PanelStrut.h"
#include "X11Connection.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The X screen Qt connected to, from the display name as xcb reads it.
int screenNumber(xcb_connection_t *connection)
{
    char *host = nullptr;
    int display = 0;
    int screen = 0;
    // A display name that cannot be parsed gives screen 0. So does a screen number beyond the
    // server's roots.
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        screen = 0;
    std::free(host);
    const int screens = xcb_setup_roots_length(xcb_get_setup(connection));
    return screen < screens ? screen : 0;
}

// X coordinates are 16-bit; anything larger in a property is garbage.
int coordinate(uint32_t value)
{
    // For example, 70000 becomes 65535.
    return int(std::min<uint32_t>(value, 0xffff));
}

PanelStrut panelStrut(const xcb_ewmh_wm_strut_partial_t &s)
{
    return {coordinate(s.left),          coordinate(s.right),         coordinate(s.top),
            coordinate(s.bottom),        coordinate(s.left_start_y),  coordinate(s.left_end_y),
            coordinate(s.right_start_y), coordinate(s.right_end_y),   coordinate(s.top_start_x),
            coordinate(s.top_end_x),     coordinate(s.bottom_start_x), coordinate(s.bottom_end_x)};
}

// The device pixels per logical pixel of the Qt window with that id; 1 for a window not ours.
qreal scaleOf(WId id)
{
    const auto windows = QGuiApplication::allWindows();
    for (const QWindow *window : windows) {
        // Checking handle() first keeps winId() from creating a native window for Qt windows that
        // have none yet.
        if (window->handle() && window->winId() == id)
            return window->devicePixelRatio();
    }
    return 1.0;
}

} // namespace

X11WindowSystem::X11WindowSystem()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    m_connection = x11 ? x11->connection() : nullptr;
    if (!m_connection)
        return;
    m_screen = screenNumber(m_connection);
    xcb_intern_atom_cookie_t *cookies = xcb_ewmh_init_atoms(m_connection, &m_ewmh);
    // The native event filter is installed only when the EWMH atoms arrived. The destructor
    // removes the filter and wipes the atoms only in that case.
    m_atomsReady = xcb_ewmh_init_atoms_replies(&m_ewmh, cookies, nullptr);
    if (m_atomsReady)
        qGuiApp->installNativeEventFilter(this);
}

X11WindowSystem::~X11WindowSystem()
{
    // DesktopStacking holds a reference into the watcher connection, so it is destroyed before
    // that connection.
    m_stacking.reset();
    m_watcher.reset();
    if (!m_atomsReady)
        return;
    if (qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
    xcb_ewmh_connection_wipe(&m_ewmh);
}

bool X11WindowSystem::layerAvailable() const
{
    if (!connected())
        return false;
    xcb_ewmh_get_atoms_reply_t supported;
    if (!xcb_ewmh_get_supported_reply(&m_ewmh, xcb_ewmh_get_supported(&m_ewmh, m_screen), &supported, nullptr))
        return false;
    xcb_atom_t *end = supported.atoms + supported.atoms_len;
    const bool desktopWindows = std::find(supported.atoms, end, m_ewmh._NET_WM_WINDOW_TYPE_DESKTOP) != end;
    xcb_ewmh_get_atoms_reply_wipe(&supported);
    return desktopWindows;
}

bool X11WindowSystem::compositing() const
{
    if (!connected())
        return false;
    xcb_window_t owner = XCB_NONE;
    // This is true only when the reply arrives and names an owner other than XCB_NONE.
    return xcb_ewmh_get_wm_cm_owner_reply(&m_ewmh, xcb_ewmh_get_wm_cm_owner(&m_ewmh, m_screen), &owner, nullptr)
        && owner != XCB_NONE;
}

X11Connection *X11WindowSystem::watcher()
{
    // The watcher connection is opened once. If opening fails, each later call tries again.
    if (!m_watcher && connected()) {
        m_watcher = X11Connection::open();
        if (m_watcher)
            m_watcher->setHandler([this](const xcb_generic_event_t &event) { handleWatched(event); });
    }
    return m_watcher.get();
}

void X11WindowSystem::handleWatched(const xcb_generic_event_t &event)
{
    if (m_stacking)
        m_stacking->handle(event);
    // XFixes event codes count from the extension's first event. An m_xfixesEvents of 0 means
    // selection input has not been set up. Watchers whose receiver is gone are dropped first.
    if (m_xfixesEvents != 0 && event.response_type == m_xfixesEvents + XCB_XFIXES_SELECTION_NOTIFY) {
        m_compositingWatchers.removeIf([](const auto &watcher) { return watcher.first.isNull(); });
        // A copy: a watcher may add another.
        const auto watchers = m_compositingWatchers;
        for (const auto &[receiver, changed] : watchers) {
            if (receiver)
                changed();
        }
    }
}

void X11WindowSystem::watchCompositing(QObject *receiver, std::function<void()> changed)
{
    X11Connection *connection = watcher();
    if (!connection)
        return;
    // Every watcher is kept, but selection input is set up only once. Without XFixes, watchers are
    // kept but never called.
    m_compositingWatchers.append({receiver, std::move(changed)});
    if (m_xfixesEvents != 0)
        return;
    xcb_connection_t *c = connection->get();
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return;
    // A client says which version it speaks before it uses the extension.
    std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
    m_xfixesEvents = xfixes->first_event;
    // The compositing manager holds this selection while it runs.
    const QByteArray selection = "_NET_WM_CM_S" + QByteArray::number(m_screen);
    xcb_xfixes_select_selection_input(c, connection->root(), connection->atom(selection.constData()),
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c);
}

void X11WindowSystem::keepAboveDesktops(WId id)
{
    X11Connection *connection = watcher();
    if (!connection)
        return;
    // A single DesktopStacking serves every held window; it is created for the first one.
    if (!m_stacking)
        m_stacking = std::make_unique<DesktopStacking>(*connection);
    m_stacking->hold(xcb_window_t(id));
}

void X11WindowSystem::setKind(WId id, Kind kind)
{
    if (!connected())
        return;
    const auto window = xcb_window_t(id);
    // Qt writes its own states into this property when it maps the window and keeps what is there.
    QList<xcb_atom_t> states;
    xcb_ewmh_get_atoms_reply_t current;
    if (xcb_ewmh_get_wm_state_reply(&m_ewmh, xcb_ewmh_get_wm_state(&m_ewmh, window), &current, nullptr)) {
        states = QList<xcb_atom_t>(current.atoms, current.atoms + current.atoms_len);
        xcb_ewmh_get_atoms_reply_wipe(&current);
    }
    // Sticky as well as on every workspace: some window managers (xfwm4) put a window asking for
    // every workspace before it is mapped on their last one only.
    QList<xcb_atom_t> wanted{m_ewmh._NET_WM_STATE_SKIP_TASKBAR, m_ewmh._NET_WM_STATE_SKIP_PAGER,
                             m_ewmh._NET_WM_STATE_STICKY};
    // Overlay windows also ask to be kept below other windows.
    if (kind == Kind::Overlay)
        wanted.append(m_ewmh._NET_WM_STATE_BELOW);
    // States already present are kept, and wanted ones are added without duplicates.
    for (xcb_atom_t state : wanted) {
        if (!states.contains(state))
            states.append(state);
    }
    xcb_ewmh_set_wm_state(&m_ewmh, window, uint32_t(states.size()), states.data());
    // Every workspace.
    xcb_ewmh_set_wm_desktop(&m_ewmh, window, 0xFFFFFFFF);
    if (kind == Kind::Desktop) {
        xcb_atom_t type = m_ewmh._NET_WM_WINDOW_TYPE_DESKTOP;
        xcb_ewmh_set_wm_window_type(&m_ewmh, window, 1, &type);
    }
    xcb_flush(m_connection);
}

void X11WindowSystem::raise(WId id)
{
    if (!connected())
        return;
    // Asks for the window at the top of its layer, with no sibling named.
    xcb_ewmh_request_restack_window(&m_ewmh, m_screen, xcb_window_t(id), XCB_NONE, XCB_STACK_MODE_ABOVE);
    xcb_flush(m_connection);
}

void X11WindowSystem::setInputRegion(WId id, const QRegion &region)
{
    if (!connected() || !xcb_get_extension_data(m_connection, &xcb_shape_id)->present)
        return;
    const qreal scale = scaleOf(id);
    QList<xcb_rectangle_t> rectangles;
    for (const QRect &rect : region) {
        // Logical pixels are turned into device pixels and rounded outward. At scale 1.5, the rect
        // (1,1,3,3) becomes (1.5,1.5,4.5,4.5) and then (1,1,5,5).
        const QRect device = QRectF(rect.x() * scale, rect.y() * scale, rect.width() * scale, rect.height() * scale)
                                 .toAlignedRect();
        rectangles.append({int16_t(device.x()), int16_t(device.y()), uint16_t(device.width()),
                           uint16_t(device.height())});
    }
    // The shape is stored so that the filter sets it again each time the window is mapped.
    m_inputShapes.insert(xcb_window_t(id), rectangles);
    applyInputShape(xcb_window_t(id), rectangles);
}

void X11WindowSystem::applyInputShape(xcb_window_t window, const QList<xcb_rectangle_t> &rectangles)
{
    xcb_shape_rectangles(m_connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, window, 0,
                         0, uint32_t(rectangles.size()), rectangles.constData());
    xcb_flush(m_connection);
}

bool X11WindowSystem::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // This exits early when no shapes are kept. It always returns false, so Qt still handles every
    // event.
    if (eventType != "xcb_generic_event_t" || m_inputShapes.isEmpty())
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // Masking off the top bit treats events sent by other clients like real ones.
    switch (event->response_type & ~0x80) {
    case XCB_MAP_NOTIFY: {
        const xcb_window_t window = reinterpret_cast<const xcb_map_notify_event_t *>(event)->window;
        const auto shape = m_inputShapes.constFind(window);
        if (shape != m_inputShapes.cend())
            applyInputShape(window, *shape);
        break;
    }
    case XCB_DESTROY_NOTIFY:
        // A destroyed window's shape is forgotten.
        m_inputShapes.remove(reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window);
        break;
    }
    return false;
}

QRect X11WindowSystem::workArea(const QScreen &screen) const
{
    const QRect frame = screen.geometry();
    if (!connected())
        return frame;
    const xcb_screen_t *root = m_ewmh.screens[m_screen];
    xcb_ewmh_get_windows_reply_t clients;
    if (!xcb_ewmh_get_client_list_reply(&m_ewmh, xcb_ewmh_get_client_list(&m_ewmh, m_screen), &clients, nullptr))
        return frame;
    QList<xcb_get_property_cookie_t> cookies;
    // All strut requests are sent before any reply is read, instead of making one round trip per
    // client.
    for (uint32_t i = 0; i < clients.windows_len; ++i)
        cookies.append(xcb_ewmh_get_wm_strut_partial(&m_ewmh, clients.windows[i]));
    xcb_ewmh_get_windows_reply_wipe(&clients);
    QList<PanelStrut> struts;
    for (const xcb_get_property_cookie_t &cookie : cookies) {
        xcb_ewmh_wm_strut_partial_t strut;
        xcb_generic_error_t *error = nullptr; // a client that went away meanwhile
        if (xcb_ewmh_get_wm_strut_partial_reply(&m_ewmh, cookie, &strut, &error))
            struts.append(panelStrut(strut));
        // Freed on every pass, whether or not an error was set.
        std::free(error);
    }
    // Qt keeps a monitor's top-left corner in device pixels and scales positions from there.
    const qreal scale = screen.devicePixelRatio();
    // For example, a frame at (1920,0) sized 1280x720 at scale 1.5 gives a monitor
    // (1920,0,1920,1080) in device pixels.
    const QRect monitor(frame.topLeft(), (QSizeF(frame.size()) * scale).toSize());
    const QRect device = PanelStrut::workArea(monitor, {root->width_in_pixels, root->height_in_pixels}, struts);
    // Continuing the example, a device work area of (1920,40,1920,1040) gives an offset of
    // (0,26.67) and a size of 1280x693.33. This aligns to the rect (1920,26,1280,694).
    const QPointF offset = QPointF(device.topLeft() - frame.topLeft()) / scale;
    return QRectF(QPointF(frame.topLeft()) + offset, QSizeF(device.size()) / scale).toAlignedRect();
}
