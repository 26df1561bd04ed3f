#pragma once

#include "platform/OutsideClickMonitor.h"

#include <cstdint>
#include <memory>

class X11Connection;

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
    XInputClickMonitor(std::unique_ptr<X11Connection> connection, std::uint8_t xinputOpcode);

    bool pointerIsOverOwnWindow();

    std::unique_ptr<X11Connection> m_connection;
    std::uint8_t m_xinputOpcode;
};
