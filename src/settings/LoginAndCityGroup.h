#pragma once

#include "SettingsSection.h"

#include <functional>

class QCheckBox;
class WeatherModel;

// The form's first group, above the first header: "Open Pelmora at login", then the city typed
// for when the computer's location is off, with the places suggested for it. The toggle shows
// what the login entry will do, read each time the form is shown; the user's change is stored,
// then handed to `applyOpenAtLogin`.
class LoginAndCityGroup : public SettingsSection
{
    Q_OBJECT

public:
    LoginAndCityGroup(WeatherModel &model, std::function<bool()> opensAtLogin, std::function<void(bool on)> applyOpenAtLogin,
                      QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::function<bool()> m_opensAtLogin;
    QCheckBox *m_login;
};
