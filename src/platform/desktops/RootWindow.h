#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The X server's root window, through a connection of its own, so that it serves on any thread
// and under any Qt platform. Each call waits for the X server: keep them off the main thread
// where it matters. Without an X server each gives nothing.
namespace RootWindow {

// The name the window manager gives itself: _NET_WM_NAME of the window that the root's
// _NET_SUPPORTING_WM_CHECK names, when that window names itself too.
QString windowManagerName();
// The plain colour the root shows where no window covers it; nothing while it shows a picture
// (_XROOTPMAP_ID), when windows cover it all, or when its pixels are no true colours.
std::optional<QColor> plainColour();
// Takes the picture off the root: the picture properties go, the pixmap its setter left behind
// is freed (as the setters themselves free the one before theirs), and the root shows the colour,
// or the X server's own background without one. False without an X server.
bool clearPicture(std::optional<QColor> colour);

} // namespace RootWindow
