/*
 * Shows one checkbox for rain alerts. A click writes the rainAlerts key, and sync sets the box
 * again from the settings on every change, so changes made elsewhere show too.
 */
#include "AlertsSection.h"

#include "model/WeatherModel.h"

#include <QCheckBox>

AlertsSection::AlertsSection(WeatherModel &model, QWidget *parent)
    : SettingsSection(QStringLiteral("Alerts"), QStringLiteral("alertsSection"), parent)
    , m_model(model)
    , m_rain(new QCheckBox(QStringLiteral("Rain alerts on this computer"), this))
{
    m_rain->setObjectName(QStringLiteral("rainAlertsToggle"));
    addRow(m_rain);
    // Turning alerts on also asks for permission to notify.
    connect(m_rain, &QCheckBox::clicked, this, [this](bool on) { m_model.settings().setValue(Keys::rainAlerts, on); });
    // Only clicked is connected, so the setChecked in sync never writes the value back.
    connect(&model.settings(), &StoredSettings::changed, this, &AlertsSection::sync);
    sync();
}

void AlertsSection::sync()
{
    m_rain->setChecked(m_model.settings().value(Keys::rainAlerts));
}
