#pragma once

#include "SettingsSection.h"

class QComboBox;
class WeatherModel;

// "Text": which text look the weather takes over the picture.
class TextSection : public SettingsSection
{
    Q_OBJECT

public:
    explicit TextSection(WeatherModel &model, QWidget *parent = nullptr);

private:
    void sync();

    WeatherModel &m_model;
    QComboBox *m_look;
};
