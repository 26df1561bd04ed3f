#pragma once

#include "DesktopActions.h"

#include <QList>
#include <QWidget>

class BarWaveButton;
class BrandButton;
class FloatingLook;
class LookButton;
class WallpaperMenu;
class WeatherModel;

// The live desktop's button bar: the wallpaper menu (in the Wallpaper mode, the outlined brand
// button that opens the main window), the Look button, both at half opacity until the pointer
// is over them, and the wave button, translucent in the Wallpaper mode.
class LiveButtons : public QWidget
{
    Q_OBJECT

public:
    LiveButtons(WeatherModel &model, FloatingLook &look, const DesktopActions &actions, QWidget *parent = nullptr);

    // What takes clicks; the rest of the bar lets them through to the desktop.
    QList<QWidget *> controls() const;

private:
    void sync();

    WeatherModel &m_model;
    BrandButton *m_open;
    WallpaperMenu *m_menu;
    LookButton *m_look;
    BarWaveButton *m_wave;
};
