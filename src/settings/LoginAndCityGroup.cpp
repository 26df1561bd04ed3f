#include "LoginAndCityGroup.h"

#include "CityField.h"
#include "model/WeatherModel.h"

#include <QCheckBox>

LoginAndCityGroup::LoginAndCityGroup(WeatherModel &model, std::function<void(bool on)> applyOpenAtLogin, QWidget *parent)
    : SettingsSection(QString(), QStringLiteral("loginAndCityGroup"), parent)
    , m_settings(model.settings())
    , m_login(new QCheckBox(QStringLiteral("Open Pelmora at login"), this))
{
    m_login->setObjectName(QStringLiteral("openAtLoginToggle"));
    addRow(m_login);
    addRow(new CityField(model, this));
    // Only the user's change reaches the login entry; opening the form leaves it as it is.
    connect(m_login, &QCheckBox::clicked, this, [this, apply = std::move(applyOpenAtLogin)](bool on) {
        m_settings.setValue(Keys::openAtLogin, on);
        apply(on);
    });
    connect(&m_settings, &StoredSettings::changed, this, [this](const QString &key) {
        if (key == Keys::openAtLogin.name)
            sync();
    });
    sync();
}

void LoginAndCityGroup::sync()
{
    m_login->setChecked(m_settings.value(Keys::openAtLogin));
}
