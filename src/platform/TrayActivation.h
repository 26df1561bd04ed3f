#pragma once

#include <QPoint>

#include <optional>

// Where the tray host says the user activated our tray icon. Hosts that speak StatusNotifierItem
// (Plasma, XFCE's and sway's bars) tell no icon geometry, but send a point with each activation
// (Activate(x, y)), which Qt's tray icon drops: this takes the point from the call on its way in.
// Main thread.
namespace TrayActivation {

// Starts taking the points; the first call does, later ones do nothing. Before the tray icon shows.
void listen();

// The point sent with the latest activation, in logical desktop pixels, forgotten once taken;
// none when no activation since the last take brought one.
std::optional<QPoint> take();

} // namespace TrayActivation
