#pragma once

#include <QString>
#include <QStringList>

// What this session tells of the desktop it runs, from this session alone: its environment, the
// names owned on its own D-Bus and its own X server's window manager. Processes of other users
// and sessions are never looked at.
struct DesktopSession
{
    QString currentDesktop; // XDG_CURRENT_DESKTOP
    QString sessionDesktop; // XDG_SESSION_DESKTOP
    QString desktopSession; // DESKTOP_SESSION
    QStringList busNames;   // the names owned on the session bus now
    QString windowManager;  // the X window manager's own name
    QString swaySocket;     // sway's command socket, when this session's compositor is sway

    // Gathered now, starting nothing on the bus.
    static DesktopSession ofThisProcess();
};
