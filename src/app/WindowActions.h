#pragma once

#include <QObject>

class QAction;
class WeatherModel;

// Every command a user or a program can give the application, one named action each: the tray
// menu, the main view's buttons, the URL commands and the desktop's menus trigger the same
// actions. The model's and the desktop layer's commands run here; the application connects the
// ones that open windows.
class WindowActions : public QObject
{
    Q_OBJECT

public:
    explicit WindowActions(WeatherModel &model, QObject *parent = nullptr);

    QAction *openMainWindow() const { return m_openMainWindow; }
    QAction *openSettings() const { return m_openSettings; }
    // The live desktop.
    QAction *fullScreen() const { return m_fullScreen; }
    // The next picture: the browse offset one further.
    QAction *anotherWallpaper() const { return m_anotherWallpaper; }
    QAction *wallpaperOff() const { return m_wallpaperOff; }
    QAction *wallpaperOnly() const { return m_wallpaperOnly; }
    QAction *checkForUpdates() const { return m_checkForUpdates; }
    QAction *quit() const { return m_quit; }

    // Back from the live desktop to the main window: when the live desktop is on, the picture
    // becomes the wallpaper, the live desktop ends and the main window opens.
    void leaveLiveDesktop();

private:
    QAction *action(const char *name, const QString &text);

    WeatherModel &m_model;
    QAction *m_openMainWindow;
    QAction *m_openSettings;
    QAction *m_fullScreen;
    QAction *m_anotherWallpaper;
    QAction *m_wallpaperOff;
    QAction *m_wallpaperOnly;
    QAction *m_checkForUpdates;
    QAction *m_quit;
};
