#pragma once

class QAction;

// The application's commands that the tray panel triggers; the application owns them.
struct PanelActions
{
    QAction *openMainWindow = nullptr;
    QAction *openSettings = nullptr;
    // Turns the live desktop on.
    QAction *fullScreen = nullptr;
    // The next picture: the browse offset one further.
    QAction *anotherWallpaper = nullptr;
    QAction *wallpaperOff = nullptr;
    QAction *checkForUpdates = nullptr;
    QAction *quit = nullptr;
};
