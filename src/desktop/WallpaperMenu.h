#pragma once

#include "DesktopActions.h"

#include "views/CapsuleButton.h"

class QAction;
class QMenu;
class StoredSettings;
class WeatherModel;

// The "Wallpaper" capsule of the info bar and of the live desktop's button bar, which opens the
// menu of the wallpaper: Settings, the main window, the view mode, "Wallpaper only", hiding the
// info bar (not on the live desktop, `fullScreen`) and turning the wallpaper off. Items that open
// windows or rebuild the desktop run once the menu has closed, on the next turn of the event
// loop; hiding the bar and turning the wallpaper off run at once.
class WallpaperMenu : public CapsuleButton
{
    Q_OBJECT

public:
    WallpaperMenu(bool fullScreen, WeatherModel &model, StoredSettings &settings, const DesktopActions &actions,
                  QWidget *parent = nullptr);

    QMenu *menu() const { return m_menu; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void popUp();
    void sync();

    WeatherModel &m_model;
    StoredSettings &m_settings;
    QMenu *m_menu;
    QAction *m_complete;
    QAction *m_simple;
};
