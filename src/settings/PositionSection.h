#pragma once

#include "SettingsSection.h"

class QPushButton;
class WeatherModel;

// "Position": the picture position controls, "Return to automatic" while the picture's focus is
// the user's own, and "Apply to wallpaper" while the wallpaper is Pelmora's.
class PositionSection : public SettingsSection
{
    Q_OBJECT

public:
    explicit PositionSection(WeatherModel &model, QWidget *parent = nullptr);

private:
    void sync();

    WeatherModel &m_model;
    QPushButton *m_automatic;
    QPushButton *m_apply;
};
