#include "LoginAndCityGroup.h"

#include "CityField.h"
#include "model/WeatherModel.h"

#include <QCheckBox>

LoginAndCityGroup::LoginAndCityGroup(WeatherModel &model, std::function<bool()> opensAtLogin,
                                     std::function<void(bool on)> applyOpenAtLogin, QWidget *parent)
    : SettingsSection(QString(), QStringLiteral("loginAndCityGroup"), parent)
    , m_opensAtLogin(std::move(opensAtLogin))
    , m_login(new QCheckBox(QStringLiteral("Open Pelmora at login"), this))
{
    m_login->setObjectName(QStringLiteral("openAtLoginToggle"));
    addRow(m_login);
    addRow(new CityField(model, this));
    // Only the user's change reaches the login entry; opening the form leaves it as it is.
    connect(m_login, &QCheckBox::clicked, this, [&settings = model.settings(), apply = std::move(applyOpenAtLogin)](bool on) {
        settings.setValue(Keys::openAtLogin, on);
        apply(on);
    });
}

// The entry may have changed meanwhile, in the desktop's own settings too.
void LoginAndCityGroup::showEvent(QShowEvent *event)
{
    m_login->setChecked(m_opensAtLogin());
    SettingsSection::showEvent(event);
}
