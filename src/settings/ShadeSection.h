#pragma once

#include "SettingsSection.h"
#include "model/StoredSettings.h"

#include <QList>

#include <utility>

class ContinuousSlider;
class QPushButton;
class WeatherModel;

// "Shade": how dark the picture is made (overall, at the edges, behind the text) and how
// see-through Pelmora's own layer is; "Reset", and "Update my wallpaper" while the wallpaper is
// Pelmora's.
class ShadeSection : public SettingsSection
{
    Q_OBJECT

public:
    explicit ShadeSection(WeatherModel &model, QWidget *parent = nullptr);

private:
    void addSlider(const QString &label, const StoredSettings::DoubleKey &key, double minimum, double maximum,
                   const QString &objectName);
    void sync();

    WeatherModel &m_model;
    QList<std::pair<ContinuousSlider *, StoredSettings::DoubleKey>> m_sliders;
    QPushButton *m_update;
};
