#pragma once

#include "SwitchFrame.h"

class StoredSettings;

// The view mode: "Complete", "Simple" or "Wallpaper", shown from "simpleView" and
// "wallpaperMode". Its segments only ask the desktop layer for the mode, which writes both
// settings; Wallpaper wins over Simple.
class ViewSwitch : public SwitchFrame
{
    Q_OBJECT

public:
    ViewSwitch(WeatherModel &model, StoredSettings &settings, QWidget *parent = nullptr);

private:
    void sync();

    StoredSettings &m_settings;
};
