/*
 * Looks at and changes the X root window over XCB: which window manager runs, what plain colour
 * the desktop shows, and clearing a picture left as the root's background. Each public function
 * opens its own Connection and closes it on return, so nothing is shared between calls. Connection
 * wraps the requests each needs (atoms, properties, single-id properties), and server replies are
 * owned by Reply so they are freed on every return path. When DISPLAY is empty or the screen
 * cannot be found, each function gives its empty result.
 */
#include "RootWindow.h"

#include <QList>
#include <QRect>

#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace RootWindow {

namespace {

struct FreeReply
{
    // XCB replies are allocated with malloc and must be released with free.
    void operator()(void *reply) const { std::free(reply); }
};
template<typename T>
using Reply = std::unique_ptr<T, FreeReply>;

class Connection
{
public:
    // The number xcb_connect fills in is the screen index from the display name; the loop walks
    // the root list to that screen.
    Connection()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        int number = 0;
        m_connection = xcb_connect(nullptr, &number);
        // The connection is still kept here so the destructor disconnects it, while the missing
        // screen makes operator bool false.
        if (xcb_connection_has_error(m_connection))
            return;
        auto roots = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (; roots.rem > 0 && number > 0; --number)
            xcb_screen_next(&roots);
        m_screen = roots.rem > 0 ? roots.data : nullptr;
    }
    ~Connection()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // True only once a screen was found, so root() and screen() are only meant to be used after
    // this check.
    explicit operator bool() const { return m_screen != nullptr; }
    xcb_connection_t *get() const { return m_connection; }
    xcb_screen_t *screen() const { return m_screen; }
    xcb_window_t root() const { return m_screen->root; }

    // An atom by name; 0 when the server has none of that name and `create` is false.
    xcb_atom_t atom(const char *name, bool create = false) const
    {
        // The second argument is only_if_exists, so with create false the server answers
        // XCB_ATOM_NONE for an unknown name.
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, !create, uint16_t(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The length is in 32-bit units, so 256 reads up to 1024 bytes; a missing atom returns no
    // reply without asking the server.
    Reply<xcb_get_property_reply_t> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type,
                                             uint32_t longs = 1) const
    {
        if (name == XCB_ATOM_NONE)
            return nullptr;
        return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, false, window, name, type, 0, longs), nullptr));
    }

    // A 32-bit property holding one id (a window, a pixmap); 0 when there is none.
    uint32_t id(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) const
    {
        const auto reply = property(window, name, type);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
            return 0;
        uint32_t value = 0;
        std::memcpy(&value, xcb_get_property_value(reply.get()), sizeof value);
        return value;
    }

private:
    xcb_connection_t *m_connection = nullptr;
    xcb_screen_t *m_screen = nullptr;
};

// The root visual carries the channel masks that channel needs; nothing is returned when no depth
// lists it.
const xcb_visualtype_t *rootVisual(const xcb_screen_t *screen)
{
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem > 0; xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0; xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == screen->root_visual)
                return visuals.data;
        }
    }
    return nullptr;
}

// One channel of a true-colour pixel, as 0–255.
int channel(uint32_t pixel, uint32_t mask)
{
    // Scales the masked bits to 0–255 with rounding; with a 5-bit mask 0xF800, a value of 16 gives
    // (16 × 255 + 15) / 31 = 132, and 31 gives 255.
    if (mask == 0)
        return 0;
    const uint32_t value = (pixel & mask) >> std::countr_zero(mask);
    const uint32_t largest = mask >> std::countr_zero(mask);
    return int((value * 255 + largest / 2) / largest);
}

// The rectangles of the root's children that show.
QList<QRect> shownWindows(const Connection &x)
{
    xcb_connection_t *c = x.get();
    const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, x.root()), nullptr));
    if (!tree)
        return {};
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    // All asked before any answer is awaited: one wait, not one per window.
    QList<std::pair<xcb_get_window_attributes_cookie_t, xcb_get_geometry_cookie_t>> asked;
    for (int i = 0; i < count; ++i)
        asked.append({xcb_get_window_attributes(c, children[i]), xcb_get_geometry(c, children[i])});
    QList<QRect> shown;
    for (const auto &[attributesCookie, geometryCookie] : std::as_const(asked)) {
        const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(c, attributesCookie, nullptr));
        const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, geometryCookie, nullptr));
        // Only mapped, viewable windows count, and the border is added on both sides of each
        // dimension.
        if (attributes && geometry && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
            const int border = geometry->border_width;
            shown.append(QRect(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border));
        }
    }
    return shown;
}

} // namespace

QString windowManagerName()
{
    const Connection x;
    if (!x)
        return {};
    const xcb_atom_t check = x.atom("_NET_SUPPORTING_WM_CHECK");
    const uint32_t window = x.id(x.root(), check, XCB_ATOM_WINDOW);
    // A window manager that ended leaves the property naming a window that is gone or not its own.
    if (window == 0 || x.id(window, check, XCB_ATOM_WINDOW) != window)
        return {};
    const auto name = x.property(window, x.atom("_NET_WM_NAME"), x.atom("UTF8_STRING"), 256);
    if (!name || name->format != 8)
        return {};
    return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(name.get())),
                             xcb_get_property_value_length(name.get()));
}

std::optional<QColor> plainColour()
{
    const Connection x;
    // A root pixmap means a picture is shown, not a plain colour, so no colour is given.
    if (!x || x.id(x.root(), x.atom("_XROOTPMAP_ID"), XCB_ATOM_PIXMAP) != 0)
        return std::nullopt;
    const xcb_visualtype_t *visual = rootVisual(x.screen());
    // Channel masks only describe pixels of a true-colour visual.
    if (!visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR)
        return std::nullopt;
    const QList<QRect> windows = shownWindows(x);
    const int width = x.screen()->width_in_pixels;
    const int height = x.screen()->height_in_pixels;
    // The first point of a coarse grid that no window covers.
    constexpr int steps = 8;
    for (int row = 0; row < steps; ++row) {
        for (int column = 0; column < steps; ++column) {
            // Sample points are cell centres of an 8×8 grid; on a 1920-pixel-wide screen the
            // columns fall at 120, 360 and so on up to 1800.
            const QPoint point(width * (2 * column + 1) / (2 * steps), height * (2 * row + 1) / (2 * steps));
            // Reading the root also returns what windows over it show, so covered points are
            // skipped; when every point is covered nothing is returned.
            if (std::any_of(windows.cbegin(), windows.cend(), [&](const QRect &w) { return w.contains(point); }))
                continue;
            xcb_connection_t *c = x.get();
            const Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
                c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, x.root(), int16_t(point.x()), int16_t(point.y()), 1, 1, ~0u),
                nullptr));
            // Only the first uncovered point is read, and a failed read ends the search instead of
            // trying the next one.
            if (!image || xcb_get_image_data_length(image.get()) < 4)
                return std::nullopt;
            uint32_t pixel = 0;
            std::memcpy(&pixel, xcb_get_image_data(image.get()), sizeof pixel);
            return QColor(channel(pixel, visual->red_mask), channel(pixel, visual->green_mask),
                          channel(pixel, visual->blue_mask));
        }
    }
    return std::nullopt;
}

bool clearPicture(std::optional<QColor> colour)
{
    const Connection x;
    if (!x)
        return false;
    xcb_connection_t *c = x.get();
    const xcb_atom_t rootPicture = x.atom("_XROOTPMAP_ID");
    const xcb_atom_t setterPicture = x.atom("ESETROOT_PMAP_ID");
    const uint32_t shown = x.id(x.root(), rootPicture, XCB_ATOM_PIXMAP);
    // The setter kept its pixmap after it ended; the property pair says it may be freed.
    if (shown != 0 && shown == x.id(x.root(), setterPicture, XCB_ATOM_PIXMAP))
        xcb_kill_client(c, shown);
    for (const xcb_atom_t property : {rootPicture, setterPicture}) {
        if (property != XCB_ATOM_NONE)
            xcb_delete_property(c, x.root(), property);
    }
    uint32_t background = XCB_BACK_PIXMAP_NONE; // the server's own background
    uint32_t which = XCB_CW_BACK_PIXMAP;
    if (colour) {
        const Reply<xcb_alloc_color_reply_t> allocated(xcb_alloc_color_reply(
            c,
            xcb_alloc_color(c, x.screen()->default_colormap, uint16_t(colour->red() * 257),
                            uint16_t(colour->green() * 257), uint16_t(colour->blue() * 257)),
            nullptr));
        if (allocated) {
            background = allocated->pixel;
            which = XCB_CW_BACK_PIXEL;
        }
    }
    xcb_change_window_attributes(c, x.root(), which, &background);
    // A width and height of 0 reach to the window's edges, so the whole root is repainted with the
    // new background.
    xcb_clear_area(c, false, x.root(), 0, 0, 0, 0);
    // A round trip: everything above has been done when it returns.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // True only when the connection saw no error through the whole sequence.
    return !xcb_connection_has_error(c);
}

} // namespace RootWindow
