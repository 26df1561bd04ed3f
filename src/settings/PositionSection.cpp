/*
 * Builds the Position group: the position controls, then a right-aligned row with a button that
 * hands the focus back to automatic and one that sets the wallpaper. Both buttons only call the
 * model, and sync keeps them current from the model's focus signal and from any stored-settings
 * change.
 */
#include "PositionSection.h"

#include "model/WeatherModel.h"
#include "views/PositionControls.h"

#include <QBoxLayout>
#include <QPushButton>

PositionSection::PositionSection(WeatherModel &model, QWidget *parent)
    : SettingsSection(QStringLiteral("Position"), QStringLiteral("positionSection"), parent)
    , m_model(model)
    , m_automatic(new QPushButton(QStringLiteral("Return to automatic"), this))
    , m_apply(new QPushButton(QStringLiteral("Apply to wallpaper"), this))
{
    m_automatic->setObjectName(QStringLiteral("returnToAutomaticButton"));
    m_apply->setObjectName(QStringLiteral("applyToWallpaperButton"));
    addRow(new PositionControls(model, this));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_automatic);
    buttons->addWidget(m_apply);
    addRow(buttons);

    connect(m_automatic, &QPushButton::clicked, this, [this] { m_model.resetFocus(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { m_model.setWallpaper(); });
    connect(&model, &WeatherModel::focusIsCustomChanged, this, &PositionSection::sync);
    connect(&model.settings(), &StoredSettings::changed, this, &PositionSection::sync);
    // Run once here so the buttons start in the right state before any change arrives.
    sync();
}

void PositionSection::sync()
{
    // Enabled only while the focus is custom, so it stays visible but greyed out otherwise.
    m_automatic->setEnabled(m_model.focusIsCustom());
    m_apply->setVisible(m_model.settings().value(Keys::wallpaperActive));
}
