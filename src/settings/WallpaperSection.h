#pragma once

#include "SettingsSection.h"
#include "platform/BackgroundSettings.h"

#include <optional>

class QCheckBox;
class QPushButton;
class WeatherModel;

// "Wallpaper": Pelmora's wallpaper (with the weather, one per display, set now, turned off), the
// overlays on the desktop (the corner mark and the shade beside the panel) and the desktop's own
// background settings, when this desktop has a program for them.
class WallpaperSection : public SettingsSection
{
    Q_OBJECT

public:
    // `backgroundSettings`: the desktop's background settings program; nothing disables the button.
    WallpaperSection(WeatherModel &model, std::optional<BackgroundSettings::Command> backgroundSettings,
                     QWidget *parent = nullptr);

private:
    void sync();

    WeatherModel &m_model;
    QCheckBox *m_auto;
    QCheckBox *m_perDisplay;
    QPushButton *m_turnOff;
    QCheckBox *m_cornerMark;
    QCheckBox *m_panelShade;
};
