#pragma once

#include "ScreenArea.h"

#include <QRect>
#include <QRegion>
#include <qwindowdefs.h>

#include <functional>
#include <memory>

class QObject;
class QScreen;

// What the desktop layer asks of the window system for its borderless windows: their kind,
// their order, where they take clicks, each monitor's work area, and whether the layer and
// translucency can work at all. Windows are named by their native id (winId()).
//
// A window gets its kind after winId() and before its first show(), with its Qt flags already
// set (Qt::FramelessWindowHint; for overlays also Qt::WindowStaysOnBottomHint, never Qt::Tool,
// which makes a transient that window managers lift): changing the flags of a created window
// recreates or rewrites it, and a hidden window loses its states, so a window shown again is
// given its kind again first.
class WindowSystem
{
public:
    enum class Kind {
        // A window of the live desktop: part of the desktop, below every other window, on every
        // workspace, in no task bar or pager.
        Desktop,
        // A bar, mark, shade or button bar on the desktop: below normal windows and above
        // desktop windows, on every workspace, in no task bar or pager.
        Overlay,
    };

    virtual ~WindowSystem() = default;

    // The back-end of this session: xcb's on X11 (XWayland included), a null one elsewhere,
    // with which the layer runs only on the offscreen platform.
    static std::unique_ptr<WindowSystem> forThisSession();

    // Whether the desktop layer can run: an X11 display whose window manager supports desktop
    // windows. Asked afresh each time.
    virtual bool layerAvailable() const = 0;
    // Whether a compositing manager runs, so that translucent windows show what lies beneath;
    // without one they show black. Asked afresh each time.
    virtual bool compositing() const = 0;
    // Calls `changed` whenever a compositing manager starts or stops, while `receiver` lives.
    virtual void watchCompositing(QObject *receiver, std::function<void()> changed) = 0;

    virtual void setKind(WId window, Kind kind) = 0;
    // Puts a shown window above the other windows of its kind.
    virtual void raise(WId window) = 0;
    // Keeps a shown desktop window above the environment's own desktop windows, which it covers,
    // whenever they come over it, until the window is destroyed; without taking the focus.
    virtual void keepAboveDesktops(WId window) = 0;
    // Limits where the window takes the pointer to `region` (the window's own logical pixels);
    // clicks elsewhere reach what lies beneath. An empty region lets every click through. What
    // the window draws is not cut (QWidget::setMask cuts both). It may be given before show()
    // and holds until the next call, across hiding and showing.
    virtual void setInputRegion(WId window, const QRegion &region) = 0;
    // The part of the monitor that no panel reserves, in logical desktop pixels.
    // (QScreen::availableGeometry is the whole screen as soon as there are two monitors.)
    virtual QRect workArea(const QScreen &screen) const = 0;
    // Whether a popup window (Qt::Popup) holds the pointer while it is open, so that a click
    // anywhere else closes it: X11's pointer grab. Elsewhere a popup needs a window to hang from.
    virtual bool popupsTakePointer() const { return false; }

    // The monitor's frame with its work area.
    ScreenArea area(const QScreen &screen) const;
};
