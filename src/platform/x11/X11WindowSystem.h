#pragma once

#include "platform/WindowSystem.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>

#include <xcb/xcb_ewmh.h>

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
    void setKind(WId window, Kind kind) override;
    void raise(WId window) override;
    void setInputRegion(WId window, const QRegion &region) override;
    QRect workArea(const QScreen &screen) const override;
    bool popupsTakePointer() const override { return true; }

private:
    bool connected() const { return m_atomsReady; }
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
};
