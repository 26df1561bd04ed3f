#pragma once

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <functional>
#include <memory>

// A connection of our own to the X server, beside Qt's: the events it selects come to its
// handler alone, where on Qt's connection Qt would take some of them for its own windows.
class X11Connection
{
public:
    using Handler = std::function<void(const xcb_generic_event_t &event)>;

    // None when no X server answers.
    static std::unique_ptr<X11Connection> open();

    ~X11Connection();
    X11Connection(const X11Connection &) = delete;
    X11Connection &operator=(const X11Connection &) = delete;

    xcb_connection_t *get() const { return m_connection; }
    xcb_window_t root() const { return m_root; }
    int screenNumber() const { return m_screenNumber; }

    // Every event from now on goes to `handler`, on the main thread.
    void setHandler(Handler handler);
    // Adds these events of the root window to the ones this connection gets.
    void selectRootEvents(uint32_t mask);
    // The window's ancestor just below the root: itself, or the frame a window manager put it in.
    xcb_window_t topLevelOf(xcb_window_t window) const;
    xcb_atom_t atom(const char *name) const;
    // Hands the handler the events waiting; those read while a reply was awaited outside the
    // handler wait for this.
    void readEvents();

private:
    X11Connection(xcb_connection_t *connection, xcb_window_t root, int screenNumber);

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    int m_screenNumber;
    Handler m_handler;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

// A reply of xcb, freed with it.
template<typename T>
using X11Reply = std::unique_ptr<T, decltype(&std::free)>;

template<typename T>
X11Reply<T> x11Reply(T *reply)
{
    return X11Reply<T>(reply, &std::free);
}
