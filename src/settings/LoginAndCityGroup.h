#pragma once

#include "SettingsSection.h"

#include <functional>

class QCheckBox;
class StoredSettings;
class WeatherModel;

// The form's first group, above the first header: "Open Pelmora at login", then the city typed
// for when the computer's location is off, with the places suggested for it. The user's change of
// the toggle is stored, then handed to `applyOpenAtLogin`.
class LoginAndCityGroup : public SettingsSection
{
    Q_OBJECT

public:
    LoginAndCityGroup(WeatherModel &model, std::function<void(bool on)> applyOpenAtLogin, QWidget *parent = nullptr);

private:
    void sync();

    StoredSettings &m_settings;
    QCheckBox *m_login;
};
