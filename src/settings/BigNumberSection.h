#pragma once

#include "SettingsSection.h"

class QButtonGroup;
class QPushButton;
class StoredSettings;

// "Big number": whether the large reading of the full-screen desktop and the window shows the
// temperature or the time, as two segments.
class BigNumberSection : public SettingsSection
{
    Q_OBJECT

public:
    explicit BigNumberSection(StoredSettings &settings, QWidget *parent = nullptr);

private:
    void sync();

    StoredSettings &m_settings;
    QButtonGroup *m_choices;
    QPushButton *m_temperature;
    QPushButton *m_time;
};
