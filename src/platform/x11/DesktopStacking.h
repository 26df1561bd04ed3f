#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <xcb/xcb.h>

class X11Connection;

// Keeps our desktop windows right above the environment's own desktop windows (a shell's or a
// file manager's, which draw its picture and icons) and so below every other window. Window
// managers raise those on a click, on "show desktop", for a new output or when the shell starts
// again: whenever the stacking changes, ours go back over them. The windows are watched until
// they are destroyed.
class DesktopStacking
{
public:
    explicit DesktopStacking(X11Connection &connection);

    void hold(xcb_window_t window);
    // An event of the connection, which selects the root's substructure events for this.
    void handle(const xcb_generic_event_t &event);

private:
    void scheduleCheck();
    // Raises each of ours that a desktop window of another program lies over.
    void check();
    void raise(xcb_window_t window);
    bool mayRaise(xcb_window_t window);

    X11Connection &m_connection;
    xcb_atom_t m_windowType;
    xcb_atom_t m_desktopType;
    xcb_atom_t m_restackWindow;
    xcb_atom_t m_supported;
    QSet<xcb_window_t> m_held;
    bool m_checkQueued = false;
    QObject m_context;
    // By window, the times of its latest raises, to give way to a program that keeps putting its
    // own desktop window back over ours instead of trading places with it for ever.
    QHash<xcb_window_t, QList<qint64>> m_raises;
    QElapsedTimer m_clock;
};
