/*
 * Builds the Wallpaper group with one plain row per control: two wallpaper toggles, two wallpaper
 * buttons, two overlay toggles and the button to the desktop's background settings. Toggles write
 * their setting on click, and buttons call the model. After any stored change, sync sets every
 * toggle and the turn-off button's visibility from the store. The handlers use clicked, not
 * toggled, so setChecked in sync never writes back.
 */
#include "WallpaperSection.h"

#include "model/DesktopLayer.h"
#include "model/WeatherModel.h"

#include <QCheckBox>
#include <QPushButton>

WallpaperSection::WallpaperSection(WeatherModel &model, std::optional<BackgroundSettings::Command> backgroundSettings,
                                   QWidget *parent)
    : SettingsSection(QStringLiteral("Wallpaper"), QStringLiteral("wallpaperSection"), parent)
    , m_model(model)
    , m_auto(new QCheckBox(QStringLiteral("Change my wallpaper with the weather"), this))
    , m_perDisplay(new QCheckBox(QStringLiteral("A different picture on each display"), this))
    , m_turnOff(new QPushButton(QStringLiteral("Turn off Pelmora wallpaper and restore mine"), this))
    , m_cornerMark(new QCheckBox(QStringLiteral("Show the corner mark to open Pelmora"), this))
    , m_panelShade(new QCheckBox(QStringLiteral("Dark shade behind the panel"), this))
{
    auto *setNow = new QPushButton(QStringLiteral("Set the current picture as wallpaper"), this);
    auto *openSettings = new QPushButton(QStringLiteral("Open desktop wallpaper settings"), this);
    m_auto->setObjectName(QStringLiteral("autoWallpaperToggle"));
    m_perDisplay->setObjectName(QStringLiteral("perDisplayToggle"));
    setNow->setObjectName(QStringLiteral("setWallpaperButton"));
    m_turnOff->setObjectName(QStringLiteral("turnOffWallpaperButton"));
    m_cornerMark->setObjectName(QStringLiteral("cornerMarkToggle"));
    m_panelShade->setObjectName(QStringLiteral("panelShadeToggle"));
    openSettings->setObjectName(QStringLiteral("wallpaperSettingsButton"));
    // Rows go in this order, top to bottom, and each spans the whole row with no label.
    for (QWidget *row : QList<QWidget *>{m_auto, m_perDisplay, setNow, m_turnOff, m_cornerMark, m_panelShade, openSettings})
        addRow(row);
    // Buttons as wide as their text, at the rows' leading edge.
    for (QPushButton *button : {setNow, m_turnOff, openSettings})
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    connect(m_auto, &QCheckBox::clicked, this, [this](bool on) { m_model.settings().setValue(Keys::autoWallpaper, on); });
    connect(m_perDisplay, &QCheckBox::clicked, this, [this](bool on) { m_model.settings().setValue(Keys::perDisplay, on); });
    connect(setNow, &QPushButton::clicked, this, [this] { m_model.setWallpaper(); });
    connect(m_turnOff, &QPushButton::clicked, this, [this] { m_model.turnWallpaperOff(); });
    // The overlays are rebuilt from the settings; the desktop layer shows none while the
    // wallpaper is not Pelmora's, so the choice is kept for when it is.
    connect(m_cornerMark, &QCheckBox::clicked, this, [this](bool on) {
        // The stored key records that the mark is hidden, so the toggle stores the inverse of its
        // check.
        m_model.settings().setValue(Keys::wallpaperPillHidden, !on);
        DesktopLayer::current().showOverlays();
    });
    connect(m_panelShade, &QCheckBox::clicked, this, [this](bool on) {
        m_model.settings().setValue(Keys::dockShade, on);
        DesktopLayer::current().showOverlays();
    });
    // Without a command the button stays disabled and gets no connection.
    openSettings->setEnabled(backgroundSettings.has_value());
    if (backgroundSettings)
        connect(openSettings, &QPushButton::clicked, this, [command = *backgroundSettings] { BackgroundSettings::open(command); });

    connect(&model.settings(), &StoredSettings::changed, this, &WallpaperSection::sync);
    sync();
}

void WallpaperSection::sync()
{
    const StoredSettings &settings = m_model.settings();
    m_auto->setChecked(settings.value(Keys::autoWallpaper));
    m_perDisplay->setChecked(settings.value(Keys::perDisplay));
    // Turning off is offered only while the wallpaper is active.
    m_turnOff->setVisible(settings.value(Keys::wallpaperActive));
    // Inverted again, to match the write in the corner mark's handler.
    m_cornerMark->setChecked(!settings.value(Keys::wallpaperPillHidden));
    // Absent, or not readable as a Bool, counts as on.
    m_panelShade->setChecked(settings.value(Keys::dockShade));
}
