#pragma once

#include "SwitchFrame.h"

// The text look: "Auto", "Dark" or "Light", stored as "auto", "dark" or "light" in "textLook".
// Any other stored value selects no segment.
class LookSwitch : public SwitchFrame
{
    Q_OBJECT

public:
    explicit LookSwitch(WeatherModel &model, QWidget *parent = nullptr);

private:
    void sync();
};
