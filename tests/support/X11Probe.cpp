/*
 * Acts as a second, independent xcb connection to the test's X server, used to read what the
 * window manager did with our windows and to act on it like a pager, a panel or a user. The
 * constructor picks the root of the display's screen. The other methods use `m_connection`
 * unchecked, so callers test `connected()` first. Most queries send a request and block on its
 * reply at once, and `owned` frees each reply. Names go through a shared atom cache. Every method
 * that changes server state ends with `sync`, so the server has handled it before the test reads
 * anything back.
 */
#include "X11Probe.h"

#include <xcb/shape.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

namespace {

// xcb hands replies back in malloc'd memory, so they are released with `std::free` on every return
// path. A failed request yields a null pointer, which callers test before use.
template<typename T>
std::unique_ptr<T, decltype(&std::free)> owned(T *reply)
{
    return {reply, &std::free};
}

} // namespace

X11Probe::X11Probe()
{
    int screenNumber = 0;
    // `xcb_connect` sets `screenNumber` from the display name, and the loop below steps that many
    // screens along the setup's list. For example, ":0.1" gives one step.
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    // Even a failed connect returns an object that must be disconnected. In that case
    // `m_connection` stays null, so `connected()` reports false.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
}

X11Probe::~X11Probe()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

// Each name is interned once and then cached. `only_if_exists` is false, so the server creates an
// unknown atom. A failed request is cached as `XCB_NONE`, and later lookups of that name return
// none without asking again.
xcb_atom_t X11Probe::atom(const QByteArray &name)
{
    if (!m_atoms.contains(name)) {
        auto reply = owned(xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, false, uint16_t(name.size()), name.constData()), nullptr));
        m_atoms.insert(name, reply ? reply->atom : XCB_NONE);
    }
    return m_atoms.value(name);
}

QByteArray X11Probe::atomName(xcb_atom_t atom)
{
    auto reply = owned(xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, atom), nullptr));
    // Returns an empty name when the server rejects the atom.
    if (!reply)
        return {};
    return QByteArray(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

QList<QByteArray> X11Probe::atomList(xcb_window_t window, const QByteArray &property)
{
    // Reads up to 1024 32-bit items of type ATOM. A missing property, one of another type or
    // width, or an error gives an empty list. Each atom found then costs one more round trip for
    // its name.
    auto reply = owned(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, false, window, atom(property), XCB_ATOM_ATOM, 0, 1024),
        nullptr));
    QList<QByteArray> names;
    if (!reply || reply->format != 32)
        return names;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    for (uint32_t i = 0; i < reply->value_len; ++i)
        names.append(atomName(atoms[i]));
    return names;
}

QList<QByteArray> X11Probe::windowTypes(xcb_window_t window) { return atomList(window, "_NET_WM_WINDOW_TYPE"); }

QList<QByteArray> X11Probe::states(xcb_window_t window) { return atomList(window, "_NET_WM_STATE"); }

QList<QByteArray> X11Probe::supported() { return atomList(m_root, "_NET_SUPPORTED"); }

// Replaces the root's `_NET_SUPPORTED` with exactly these atoms. An empty list leaves the property
// present but empty.
void X11Probe::setSupported(const QList<QByteArray> &names)
{
    QList<xcb_atom_t> atoms;
    for (const QByteArray &name : names)
        atoms.append(atom(name));
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32,
                        uint32_t(atoms.size()), atoms.constData());
    sync();
}

std::optional<quint32> X11Probe::cardinal(xcb_window_t window, const QByteArray &property, xcb_atom_t type)
{
    // Asks for one 32-bit item of `type`. A missing property, a mismatched type (no data comes
    // back), or more than one value gives `nullopt`.
    auto reply = owned(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, false, window, atom(property), type, 0, 1), nullptr));
    if (!reply || reply->format != 32 || reply->value_len != 1)
        return std::nullopt;
    return *static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
}

std::optional<quint32> X11Probe::desktop(xcb_window_t window)
{
    return cardinal(window, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL);
}

std::optional<quint32> X11Probe::numberOfDesktops()
{
    return cardinal(m_root, "_NET_NUMBER_OF_DESKTOPS", XCB_ATOM_CARDINAL);
}

std::optional<quint32> X11Probe::currentDesktop()
{
    return cardinal(m_root, "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL);
}

std::optional<xcb_window_t> X11Probe::activeWindow()
{
    // Window ids are 32-bit values, so the cardinal reader also serves WINDOW-typed properties.
    return cardinal(m_root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
}

QByteArray X11Probe::windowManagerName()
{
    // Reading the name takes two steps: the root names a check window, and that window carries the
    // UTF-8 name. If either step fails, the result is empty.
    const std::optional<quint32> check = cardinal(m_root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
    if (!check)
        return {};
    auto name = owned(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, false, *check, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 256),
        nullptr));
    if (!name)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(name.get())),
                      xcb_get_property_value_length(name.get()));
}

void X11Probe::sendToRoot(const QByteArray &type, xcb_window_t window, const QList<quint32> &data)
{
    // Holds at most five data words. Extra words are dropped and missing ones stay zero. Sending
    // to the root with the substructure masks is how these requests reach the window manager;
    // `window` names the window the request concerns.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom(type);
    for (qsizetype i = 0; i < data.size() && i < 5; ++i)
        message.data.data32[i] = data[i];
    xcb_send_event(m_connection, false, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    sync();
}

void X11Probe::requestDesktops(quint32 count)
{
    sendToRoot("_NET_NUMBER_OF_DESKTOPS", m_root, {count});
}

void X11Probe::switchToDesktop(quint32 desktop)
{
    // The second word is the request's timestamp, given as the current time.
    sendToRoot("_NET_CURRENT_DESKTOP", m_root, {desktop, XCB_CURRENT_TIME});
}

QList<xcb_window_t> X11Probe::stacking()
{
    // Reads up to 4096 window ids.
    auto reply = owned(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, false, m_root, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 0, 4096),
        nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto *ids = static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
    return QList<xcb_window_t>(ids, ids + reply->value_len);
}

bool X11Probe::viewable(xcb_window_t window)
{
    auto attributes = owned(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool X11Probe::managed(xcb_window_t window)
{
    // The window must be both in the window manager's stacking list and mapped.
    return stacking().contains(window) && viewable(window);
}

// Each window must sit strictly above the one before it. A window missing from the list gets index
// -1 and fails, and so does a repeated window. For example, with stacking [a, b, c], [a, c] gives
// places 0 then 2 and passes, while [c, a] gives 2 then 0 and fails.
bool X11Probe::stackedInOrder(const QList<xcb_window_t> &windows)
{
    const QList<xcb_window_t> order = stacking();
    qsizetype previous = -1;
    for (xcb_window_t window : windows) {
        const qsizetype place = order.indexOf(window);
        if (place <= previous)
            return false;
        previous = place;
    }
    return true;
}

xcb_window_t X11Probe::topLevelOf(xcb_window_t window)
{
    // Climbs at most eight parents to reach the root's child that holds the window. It stops early
    // on a failed query, and returns whatever window it reached after eight steps.
    for (int depth = 0; depth < 8; ++depth) {
        auto tree = owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        if (!tree || tree->parent == XCB_NONE || tree->parent == m_root)
            return window;
        window = tree->parent;
    }
    return window;
}

bool X11Probe::framesInOrder(const QList<xcb_window_t> &windows)
{
    // The server returns the root's children in stacking order, bottom first. Each window is
    // compared through its top-level frame, not its own id.
    auto tree = owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
    if (!tree)
        return false;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    const QList<xcb_window_t> order(children, children + xcb_query_tree_children_length(tree.get()));
    qsizetype previous = -1;
    for (xcb_window_t window : windows) {
        const qsizetype place = order.indexOf(topLevelOf(window));
        if (place <= previous)
            return false;
        previous = place;
    }
    return true;
}

QList<xcb_window_t> X11Probe::desktopWindows()
{
    QList<xcb_window_t> found;
    // Checks every window under the root, with two round trips each, so the cost grows with the
    // whole window tree.
    const QList<xcb_window_t> all = descendants(m_root);
    for (xcb_window_t window : all) {
        if (windowTypes(window).contains("_NET_WM_WINDOW_TYPE_DESKTOP") && viewable(window))
            found.append(window);
    }
    return found;
}

void X11Probe::activate(xcb_window_t window)
{
    constexpr quint32 fromPager = 2;
    // The data words are the source (pager), the timestamp, and the requester's active window,
    // given as none.
    sendToRoot("_NET_ACTIVE_WINDOW", window, {fromPager, XCB_CURRENT_TIME, XCB_NONE});
}

QList<QRect> X11Probe::inputShape(xcb_window_t window)
{
    // An error gives no rectangles. The rectangles are relative to the window's own origin.
    auto reply = owned(xcb_shape_get_rectangles_reply(
        m_connection, xcb_shape_get_rectangles(m_connection, window, XCB_SHAPE_SK_INPUT), nullptr));
    QList<QRect> rects;
    if (!reply)
        return rects;
    const xcb_rectangle_t *shape = xcb_shape_get_rectangles_rectangles(reply.get());
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++i)
        rects.append(QRect(shape[i].x, shape[i].y, shape[i].width, shape[i].height));
    return rects;
}

QList<QRect> X11Probe::frameInputShape(xcb_window_t window)
{
    // Takes the parent as the frame. A window sitting directly under the root has no frame, so the
    // result is empty.
    auto tree = owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
    if (!tree || tree->parent == m_root)
        return {};
    return inputShape(tree->parent);
}

xcb_window_t X11Probe::addPanel(const QRect &geometry, const PanelStrut &strut)
{
    const xcb_window_t panel = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, panel, m_root, int16_t(geometry.x()), int16_t(geometry.y()),
                      uint16_t(geometry.width()), uint16_t(geometry.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, panel, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32,
                        1, &dock);
    // The twelve `_NET_WM_STRUT_PARTIAL` values are in the standard order: the left, right, top
    // and bottom widths, then the start and end of each edge's strip.
    const quint32 values[12] = {
        quint32(strut.left),        quint32(strut.right),        quint32(strut.top),         quint32(strut.bottom),
        quint32(strut.leftStartY),  quint32(strut.leftEndY),     quint32(strut.rightStartY), quint32(strut.rightEndY),
        quint32(strut.topStartX),   quint32(strut.topEndX),      quint32(strut.bottomStartX), quint32(strut.bottomEndX)};
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, panel, atom("_NET_WM_STRUT_PARTIAL"),
                        XCB_ATOM_CARDINAL, 32, 12, values);
    // The panel is mapped and synced before its id is returned, so the server has it when the test
    // goes on. It belongs to this connection, which also ends it when the probe disconnects.
    xcb_map_window(m_connection, panel);
    sync();
    return panel;
}

void X11Probe::removePanel(xcb_window_t panel)
{
    xcb_destroy_window(m_connection, panel);
    sync();
}

void X11Probe::click(QPoint position, quint8 button)
{
    // The first fake input moves the pointer to absolute root coordinates. The button press and
    // release then happen wherever the pointer is. `sync` waits for the server to process these,
    // not for other clients to react.
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, int16_t(position.x()),
                        int16_t(position.y()), 0);
    xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
}

void X11Probe::moveFrame(xcb_window_t window, QPoint topLeft)
{
    // _NET_MOVERESIZE_WINDOW from a pager: north-west gravity, x and y given.
    constexpr uint32_t northWest = 1;
    // The flags word here works out to 1 + 256 + 512 + 8192 = 8961 (0x2301). The width and height
    // words are left out, since their flag bits are clear.
    constexpr uint32_t xAndY = (1 << 8) | (1 << 9);
    constexpr uint32_t fromPager = 2 << 12;
    sendToRoot("_NET_MOVERESIZE_WINDOW", window,
               {northWest | xAndY | fromPager, uint32_t(topLeft.x()), uint32_t(topLeft.y())});
}

void X11Probe::minimise(xcb_window_t window)
{
    constexpr uint32_t iconicState = 3;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("WM_CHANGE_STATE");
    message.data.data32[0] = iconicState;
    xcb_send_event(m_connection, false, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    sync();
}

std::optional<xcb_window_t> X11Probe::clientNamed(const QByteArray &title)
{
    // Reads up to 1024 managed windows and compares each `_NET_WM_NAME` byte for byte. The first
    // match wins, and each client checked costs one round trip.
    auto list = owned(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, false, m_root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 1024),
        nullptr));
    if (!list || list->format != 32)
        return std::nullopt;
    const auto *windows = static_cast<const xcb_window_t *>(xcb_get_property_value(list.get()));
    for (uint32_t i = 0; i < list->value_len; ++i) {
        auto name = owned(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, false, windows[i], atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 256),
            nullptr));
        if (name && QByteArray(static_cast<const char *>(xcb_get_property_value(name.get())),
                               xcb_get_property_value_length(name.get())) == title)
            return windows[i];
    }
    return std::nullopt;
}

QRect X11Probe::frame(xcb_window_t window)
{
    // The size comes from the geometry. The position comes from translating the window's origin
    // into root coordinates, so a reparented window still gives screen pixels. If either request
    // fails, the result is a null rectangle.
    auto geometry = owned(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    auto origin = owned(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
    if (!geometry || !origin)
        return {};
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

QImage X11Probe::grab(const QRect &area)
{
    auto image = owned(xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, int16_t(area.x()), int16_t(area.y()),
                      uint16_t(area.width()), uint16_t(area.height()), ~0u),
        nullptr));
    // Xvfb's 24-bit screens come in 32 bits a pixel, blue first.
    if (!image || image->depth != 24)
        return {};
    // The image wraps the reply's buffer without copying. The copy is needed because the buffer is
    // freed when this method returns.
    const QImage view(xcb_get_image_data(image.get()), area.width(), area.height(), QImage::Format_RGB32);
    return view.copy();
}

xcb_window_t X11Probe::selectionOwner(const QByteArray &selection)
{
    auto reply = owned(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, atom(selection)), nullptr));
    // Gives `XCB_NONE` when nobody owns the selection or the request fails.
    return reply ? reply->owner : XCB_NONE;
}

// Lists the windows in pre-order: each child comes just before its own subtree. That costs one
// query per window in the tree.
QList<xcb_window_t> X11Probe::descendants(xcb_window_t window)
{
    QList<xcb_window_t> found;
    auto tree = owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
    if (!tree)
        return found;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        found.append(children[i]);
        found.append(descendants(children[i]));
    }
    return found;
}

QList<xcb_window_t> X11Probe::overrideRedirectWindows()
{
    QList<xcb_window_t> found;
    // Looks only at the root's direct children, one attribute read each.
    auto tree = owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
    if (!tree)
        return found;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        auto attributes = owned(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr));
        if (attributes && attributes->override_redirect && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            found.append(children[i]);
    }
    return found;
}

QByteArray X11Probe::windowClass(xcb_window_t window)
{
    // Returns up to 1024 raw bytes, or an empty array when the window has no `WM_CLASS` string.
    auto reply = owned(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, false, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr));
    if (!reply)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())), xcb_get_property_value_length(reply.get()));
}

void X11Probe::sync()
{
    // The server answers `GetInputFocus` only after handling every earlier request on this
    // connection, so when the reply arrives those requests have taken effect. This does not wait
    // for the window manager's reaction to them.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}
