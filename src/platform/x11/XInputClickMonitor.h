#pragma once

#include "platform/OutsideClickMonitor.h"

#include <QSocketNotifier>

#include <cstdint>
#include <memory>

struct xcb_connection_t;

// Clicks anywhere on the X server, seen as XInput 2 raw button events on the root window over a
// connection of its own: raw events reach a client whichever window is clicked and whoever holds
// a grab. A left or right click counts as outside when the top-level window under the pointer is
// none of the application's visible windows.
class XInputClickMonitor : public OutsideClickMonitor
{
public:
    // None when no X server answers or it lacks XInput 2.1 (raw events regardless of grabs).
    static std::unique_ptr<XInputClickMonitor> connect();

    ~XInputClickMonitor() override;

protected:
    void setWatching(bool on) override;

private:
    XInputClickMonitor(xcb_connection_t *connection, std::uint32_t root, std::uint8_t xinputOpcode);

    void readEvents();
    bool pointerIsOverOwnWindow();
    // The window's ancestor just below the root: itself, or the frame a window manager put it in.
    std::uint32_t topLevelOf(std::uint32_t window);

    xcb_connection_t *m_connection;
    std::uint32_t m_root;
    std::uint8_t m_xinputOpcode;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
