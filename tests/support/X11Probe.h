#pragma once

#include "platform/x11/PanelStrut.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

#include <xcb/xcb.h>

#include <optional>

// A second client of the test's X server: reads back what the window manager made of our
// windows, plays a panel that reserves a strip, and clicks like a user (XTest).
class X11Probe
{
public:
    X11Probe(); // connects to $DISPLAY
    ~X11Probe();
    X11Probe(const X11Probe &) = delete;
    X11Probe &operator=(const X11Probe &) = delete;

    bool connected() const { return m_connection != nullptr; }

    // Atom lists by name.
    QList<QByteArray> windowTypes(xcb_window_t window);
    QList<QByteArray> states(xcb_window_t window);
    QList<QByteArray> supported();
    void setSupported(const QList<QByteArray> &atoms);
    std::optional<quint32> desktop(xcb_window_t window);
    // The managed windows, bottom first (_NET_CLIENT_LIST_STACKING).
    QList<xcb_window_t> stacking();
    // Whether the window and all its ancestors are mapped.
    bool viewable(xcb_window_t window);
    // Whether the window manager has taken the window and shows it.
    bool managed(xcb_window_t window);
    // Whether the windows are stacked in this order, bottom first.
    bool stackedInOrder(const QList<xcb_window_t> &windows);
    // The same, read from the X server's own order of the frames the windows are in: window
    // managers leave some windows, such as xfwm4 the desktop's, out of their stacking list.
    bool framesInOrder(const QList<xcb_window_t> &windows);
    // The viewable desktop windows (_NET_WM_WINDOW_TYPE_DESKTOP) anywhere on the screen.
    QList<xcb_window_t> desktopWindows();
    // Activates a window, as a pager or a click on it does: the window manager raises it.
    void activate(xcb_window_t window);

    // The name the window manager gives itself (_NET_SUPPORTING_WM_CHECK's _NET_WM_NAME).
    QByteArray windowManagerName();
    std::optional<quint32> numberOfDesktops();
    std::optional<quint32> currentDesktop();
    // Asks the window manager for this many workspaces, as a pager does.
    void requestDesktops(quint32 count);
    // Switches to a workspace, as a pager does.
    void switchToDesktop(quint32 desktop);
    // The window the window manager calls active (_NET_ACTIVE_WINDOW), if it says.
    std::optional<xcb_window_t> activeWindow();
    // The window's input shape, in its own device pixels.
    QList<QRect> inputShape(xcb_window_t window);
    // The input shape of the frame the window manager put the window in (its parent).
    QList<QRect> frameInputShape(xcb_window_t window);

    // A mapped dock window at `geometry` (root pixels) reserving `strut`; gone with removePanel.
    xcb_window_t addPanel(const QRect &geometry, const PanelStrut &strut);
    void removePanel(xcb_window_t panel);

    // Moves the pointer to `position` (root pixels) and clicks a button there (1 left, 3 right).
    void click(QPoint position, quint8 button = 1);
    // Asks the window manager to move a window's frame to `topLeft` (root pixels), as the user
    // dragging it would.
    void moveFrame(xcb_window_t window, QPoint topLeft);

    // Asks the window manager to minimise a window (WM_CHANGE_STATE to IconicState), as a task bar
    // would.
    void minimise(xcb_window_t window);

    // The managed window with this title (_NET_WM_NAME), if any.
    std::optional<xcb_window_t> clientNamed(const QByteArray &title);
    // A window's rectangle in root pixels.
    QRect frame(xcb_window_t window);
    // What the screen shows in the rectangle (root pixels).
    QImage grab(const QRect &area);
    // The owner of a selection, such as the system tray's _NET_SYSTEM_TRAY_S0.
    xcb_window_t selectionOwner(const QByteArray &selection);
    // The windows under a window, depth first.
    QList<xcb_window_t> descendants(xcb_window_t window);
    // The mapped windows the override-redirect flag keeps from the window manager (menus, tooltips).
    QList<xcb_window_t> overrideRedirectWindows();
    // The window's WM_CLASS: instance and class, joined by a NUL.
    QByteArray windowClass(xcb_window_t window);

private:
    xcb_atom_t atom(const QByteArray &name);
    QByteArray atomName(xcb_atom_t atom);
    QList<QByteArray> atomList(xcb_window_t window, const QByteArray &property);
    std::optional<quint32> cardinal(xcb_window_t window, const QByteArray &property, xcb_atom_t type);
    xcb_window_t topLevelOf(xcb_window_t window);
    void sendToRoot(const QByteArray &message, xcb_window_t window, const QList<quint32> &data);
    void sync();

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    QHash<QByteArray, xcb_atom_t> m_atoms;
};
