/*
 * Builds the Shade group: a caption, four labelled sliders each bound to one stored amount, a
 * caption about the layer, and a row with Reset and the update button. Each slider writes its key
 * as it moves. Sync reads every key back after any stored change, so a Reset made through the
 * model also shows in the sliders. The list of slider and key pairs links the two directions.
 */
#include "ShadeSection.h"

#include "model/WeatherModel.h"
#include "views/ContinuousSlider.h"

#include <QBoxLayout>
#include <QPushButton>

ShadeSection::ShadeSection(WeatherModel &model, QWidget *parent)
    : SettingsSection(QStringLiteral("Shade"), QStringLiteral("shadeSection"), parent)
    , m_model(model)
    , m_update(new QPushButton(QStringLiteral("Update my wallpaper"), this))
{
    addCaption(QStringLiteral("Darken the picture so the weather and your desktop icons stand out."),
               QStringLiteral("shadeCaption"));
    // Ranges differ per key: overall 0 to 0.6, edges 0 to 0.9 and behind the text 0 to 1.3. The
    // layer slider starts at 0.25 instead of 0.
    addSlider(QStringLiteral("Overall"), Keys::shadeOverall, 0, 0.6, QStringLiteral("overallSlider"));
    addSlider(QStringLiteral("Vignette (edges)"), Keys::shadeEdges, 0, 0.9, QStringLiteral("vignetteSlider"));
    addSlider(QStringLiteral("Behind the text"), Keys::shadeText, 0, 1.3, QStringLiteral("behindTextSlider"));
    addSlider(QStringLiteral("Pelmora layer"), Keys::layerOpacity, 0.25, 1.0, QStringLiteral("layerSlider"));
    addCaption(QStringLiteral("How see-through the weather, titles, buttons and desktop bar are. The picture itself "
                              "stays as it is."),
               QStringLiteral("layerCaption"), 11);

    auto *reset = new QPushButton(QStringLiteral("Reset"), this);
    reset->setObjectName(QStringLiteral("resetShadeButton"));
    m_update->setObjectName(QStringLiteral("updateWallpaperButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(reset);
    buttons->addStretch(1);
    buttons->addWidget(m_update);
    addRow(buttons);

    connect(reset, &QPushButton::clicked, &model, &WeatherModel::resetLook);
    connect(m_update, &QPushButton::clicked, this, [this] { m_model.setWallpaper(); });
    // Any stored change reruns sync, not only a change to a shade key.
    connect(&model.settings(), &StoredSettings::changed, this, &ShadeSection::sync);
    sync();
}

// Dragging stores the amount and nothing more: whatever shows the shade follows the setting.
void ShadeSection::addSlider(const QString &label, const StoredSettings::DoubleKey &key, double minimum, double maximum,
                             const QString &objectName)
{
    auto *slider = new ContinuousSlider(minimum, maximum, this);
    slider->setObjectName(objectName);
    addLabelledRow(label, slider);
    // The key is captured by value, so each slider writes its own setting.
    connect(slider, &ContinuousSlider::amountMoved, this, [this, key](double amount) { m_model.settings().setValue(key, amount); });
    // Recorded so that sync can set each slider from its own key.
    m_sliders.append({slider, key});
}

// A stored amount outside a slider's range shows at the nearer end and stays stored as it is.
void ShadeSection::sync()
{
    for (const auto &[slider, key] : std::as_const(m_sliders))
        slider->setAmount(m_model.settings().value(key));
    // The update button shows only while the wallpaper setting is active.
    m_update->setVisible(m_model.settings().value(Keys::wallpaperActive));
}
