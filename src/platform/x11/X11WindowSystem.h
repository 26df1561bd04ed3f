#pragma once

#include "platform/WindowSystem.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>
#include <QPointer>

#include <xcb/xcb_ewmh.h>

#include <functional>
#include <memory>

class DesktopStacking;
class X11Connection;

// The window system of an X11 session, through Qt's own xcb connection: window types and states
// from the EWMH, input shapes from the SHAPE extension, work areas from the panels' struts.
class X11WindowSystem : public WindowSystem, private QAbstractNativeEventFilter
{
public:
    X11WindowSystem();
    ~X11WindowSystem() override;
    X11WindowSystem(const X11WindowSystem &) = delete;
    X11WindowSystem &operator=(const X11WindowSystem &) = delete;

    bool layerAvailable() const override;
    bool compositing() const override;
    void watchCompositing(QObject *receiver, std::function<void()> changed) override;
    void setKind(WId window, Kind kind) override;
    void raise(WId window) override;
    void keepAboveDesktops(WId window) override;
    void setInputRegion(WId window, const QRegion &region) override;
    QRect workArea(const QScreen &screen) const override;
    bool popupsTakePointer() const override { return true; }

private:
    bool connected() const { return m_atomsReady; }
    // The connection of our own for what this watches, opened when first needed.
    X11Connection *watcher();
    void handleWatched(const xcb_generic_event_t &event);
    void applyInputShape(xcb_window_t window, const QList<xcb_rectangle_t> &rectangles);
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // Mutable: the library's request functions take it as non-const though they only read it.
    mutable xcb_ewmh_connection_t m_ewmh{};
    xcb_connection_t *m_connection = nullptr;
    int m_screen = 0;
    bool m_atomsReady = false;
    // The input shape of each window given one, in device pixels, set again whenever the window
    // is mapped: a window manager that frames windows (openbox) copies a client's input shape to
    // its frame only when told of a change after it took the window, and takes it anew at each
    // map. Without that, clicks outside the shape land on the frame and go no further.
    QHash<xcb_window_t, QList<xcb_rectangle_t>> m_inputShapes;
    std::unique_ptr<X11Connection> m_watcher;
    std::unique_ptr<DesktopStacking> m_stacking;
    // The first event number of XFixes on the watching connection; 0 until the compositor is watched.
    uint8_t m_xfixesEvents = 0;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_compositingWatchers;
};
