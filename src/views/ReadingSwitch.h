#pragma once

#include "SwitchFrame.h"

class StoredSettings;

// What the big reading shows: "Temp" or "Time", stored in "bigReading". Only the exact text
// "time" selects "Time"; anything else, an unknown value included, selects "Temp".
class ReadingSwitch : public SwitchFrame
{
    Q_OBJECT

public:
    ReadingSwitch(WeatherModel &model, StoredSettings &settings, QWidget *parent = nullptr);

private:
    void sync();

    StoredSettings &m_settings;
};
