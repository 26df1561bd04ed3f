/*
 * Builds the live desktop's row of brand button, wallpaper menu, Look button and wave button,
 * packed to the left by a stretch. sync swaps the brand button and menu by view mode and sets the
 * wave button clear in Wallpaper mode. It runs at construction and on every view mode change, so
 * the row always matches the stored mode.
 */
#include "LiveButtons.h"

#include "FloatingLook.h"
#include "BarWaveButton.h"
#include "Quiet.h"
#include "WallpaperMenu.h"
#include "model/WeatherModel.h"
#include "views/BrandButton.h"
#include "views/LookButton.h"

#include <QBoxLayout>

namespace {

constexpr int padding = 4;
constexpr int spacing = 8;

} // namespace

LiveButtons::LiveButtons(WeatherModel &model, FloatingLook &look, const DesktopActions &actions, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_open(new BrandButton(model, {}))
    , m_menu(new WallpaperMenu(true, model, model.settings(), actions))
    , m_look(new LookButton(model))
    , m_wave(new BarWaveButton(false, actions.anotherWallpaper))
{
    setObjectName(QStringLiteral("liveButtons"));
    m_open->setObjectName(QStringLiteral("liveOpenButton"));
    m_open->setOutlineOnly(true);
    new Quiet(*m_menu);
    new Quiet(*m_look);
    // false anchors the floating window to the live desktop's mark, not to an info bar's icon.
    look.attach(*m_look, false);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(spacing);
    for (QWidget *item : {static_cast<QWidget *>(m_open), static_cast<QWidget *>(m_menu),
                          static_cast<QWidget *>(m_look), static_cast<QWidget *>(m_wave)})
        row->addWidget(item, 0, Qt::AlignVCenter);
    row->addStretch();

    DesktopActions::runOnClick(*m_open, actions.openMainWindow);
    connect(&model.settings(), &StoredSettings::viewModeChanged, this, &LiveButtons::sync);
    sync();
}

QList<QWidget *> LiveButtons::controls() const
{
    // The hidden one of the brand button and the menu is listed as well.
    return {m_open, m_menu, m_look, m_wave};
}

void LiveButtons::sync()
{
    const bool wallpaperMode = m_model.settings().viewMode() == ViewMode::Wallpaper;
    // Wallpaper mode shows the brand button in place of the menu; every other mode does the
    // reverse.
    m_open->setVisible(wallpaperMode);
    m_menu->setVisible(!wallpaperMode);
    m_wave->setClear(wallpaperMode);
}
