/*
 * Declares the alerts section, which holds the model by reference and owns one checkbox.
 */
#pragma once

#include "SettingsSection.h"

class QCheckBox;
class WeatherModel;

// "Alerts": a notification shortly before rain.
class AlertsSection : public SettingsSection
{
    Q_OBJECT

public:
    explicit AlertsSection(WeatherModel &model, QWidget *parent = nullptr);

private:
    void sync();

    WeatherModel &m_model;
    QCheckBox *m_rain;
};
