#pragma once

#include "SettingsSection.h"

class QCheckBox;
class StoredSettings;

// The form's first group, above the first header: "Open Pelmora at login", then the city typed
// for when the computer's location is off.
class LoginAndCityGroup : public SettingsSection
{
    Q_OBJECT

public:
    explicit LoginAndCityGroup(StoredSettings &settings, QWidget *parent = nullptr);

private:
    void sync();

    StoredSettings &m_settings;
    QCheckBox *m_login;
};
