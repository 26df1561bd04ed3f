#pragma once

class QAbstractButton;
class QAction;

// The application's commands that the desktop layer's buttons and menus run: the same actions
// the tray, the main view and the URL commands trigger. An absent one does nothing.
struct DesktopActions
{
    QAction *openMainWindow = nullptr;
    QAction *openSettings = nullptr;
    QAction *anotherWallpaper = nullptr;
    QAction *fullScreen = nullptr;
    QAction *wallpaperOnly = nullptr;
    QAction *wallpaperOff = nullptr;

    // Runs `action` when `button` is clicked, while the action still exists.
    static void runOnClick(QAbstractButton &button, QAction *action);
};
