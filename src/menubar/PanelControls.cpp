/*
 * Builds the tiles, the auto-wallpaper switch and the plain buttons, and wires each to an
 * application action from PanelActions, a settings write or DesktopLayer. sync() reads the
 * live-desktop state, whether the fullScreen action is enabled, and the wallpaper settings back
 * into the controls; the constructor calls it once, and the owning panel calls it again on each
 * rebuild. The wallpaper buttons sit in one container that arrangeBottomRow moves between the
 * bottom row and the row above, on every sync and resize. Several tiles emit closeRequested before
 * or after their action so the panel can go away.
 */
#include "PanelControls.h"

#include "PanelSwitch.h"
#include "PanelTextButton.h"
#include "PanelTile.h"
#include "model/DesktopLayer.h"
#include "model/WeatherModel.h"
#include "views/LineLabel.h"

#include <QAction>
#include <QBoxLayout>
#include <QSignalBlocker>

PanelControls::PanelControls(WeatherModel &model, StoredSettings &settings, const PanelActions &actions, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_settings(settings)
    , m_actions(actions)
    , m_liveDesktop(new PanelTile(QStringLiteral("liveDesktopTile"), this))
    , m_autoWallpaper(new PanelSwitch(QStringLiteral("Change wallpaper with the weather"), this))
    , m_turnOff(new PanelTextButton(QStringLiteral("turnOffWallpaperButton"), QStringLiteral("Turn off wallpaper"), this))
    , m_showCornerMark(new PanelTextButton(QStringLiteral("showCornerMarkButton"), QStringLiteral("Show corner mark"), this))
    , m_wallpaperButtons(new QWidget(this))
    , m_appButtons(new QWidget(this))
    , m_upperRow(new QHBoxLayout)
    , m_bottomRow(new QHBoxLayout)
{
    setObjectName(QStringLiteral("panelControls"));
    m_autoWallpaper->setObjectName(QStringLiteral("autoWallpaperSwitch"));

    auto *open = new PanelTile(QStringLiteral("openTile"), this);
    open->setSymbol(QStringLiteral("macwindow"));
    open->setText(QStringLiteral("Open"));
    auto *wallpaper = new PanelTile(QStringLiteral("wallpaperTile"), this);
    wallpaper->setSymbol(QStringLiteral("photo.on.rectangle"));
    wallpaper->setText(QStringLiteral("Wallpaper"));
    auto *settingsTile = new PanelTile(QStringLiteral("settingsTile"), this);
    settingsTile->setSymbol(QStringLiteral("gearshape"));
    settingsTile->setText(QStringLiteral("Settings"));

    auto *updates = new PanelTextButton(QStringLiteral("checkForUpdatesButton"), QStringLiteral("Check for Updates…"), this);
    auto *quit = new PanelTextButton(QStringLiteral("quitButton"), QStringLiteral("Quit"), this);
    auto *dot = new LineLabel(font(), 0.4, this);
    dot->setText(QStringLiteral("·"));

    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(8);
    // Stretch 1 on each tile gives the four tiles equal widths.
    for (PanelTile *tile : {open, m_liveDesktop, wallpaper, settingsTile})
        tiles->addWidget(tile, 1);

    auto *wallpaperButtons = new QHBoxLayout(m_wallpaperButtons);
    wallpaperButtons->setContentsMargins(0, 0, 0, 0);
    wallpaperButtons->addWidget(m_turnOff);
    wallpaperButtons->addWidget(m_showCornerMark);
    auto *appButtons = new QHBoxLayout(m_appButtons);
    appButtons->setContentsMargins(0, 0, 0, 0);
    appButtons->addWidget(updates);
    appButtons->addWidget(dot);
    appButtons->addWidget(quit);
    // The upper row holds only a stretch until the wallpaper buttons move to its front, which
    // keeps them at its left.
    m_upperRow->addStretch();
    m_bottomRow->setSpacing(8);
    m_bottomRow->addWidget(m_wallpaperButtons);
    m_bottomRow->addStretch();
    m_bottomRow->addWidget(m_appButtons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(10);
    layout->addLayout(tiles);
    layout->addWidget(m_autoWallpaper, 0, Qt::AlignHCenter);
    layout->addLayout(m_upperRow);
    layout->addLayout(m_bottomRow);

    connect(open, &QAbstractButton::clicked, this, &PanelControls::openRequested);
    connect(m_liveDesktop, &QAbstractButton::clicked, this, &PanelControls::toggleLiveDesktop);
    connect(wallpaper, &QAbstractButton::clicked, this, &PanelControls::wallpaper);
    // The panel is asked to close before the action runs, as with Open and Check for Updates.
    connect(settingsTile, &QAbstractButton::clicked, this, [this] {
        Q_EMIT closeRequested();
        m_actions.openSettings->trigger();
    });
    // Each user toggle writes the setting at once; sync blocks this signal so that reading the
    // setting back does not write it again.
    connect(m_autoWallpaper, &QAbstractButton::toggled, this, [this](bool on) { m_settings.setValue(Keys::autoWallpaper, on); });
    // Turn off and Quit trigger their actions directly, without asking the panel to close.
    connect(m_turnOff, &QAbstractButton::clicked, m_actions.wallpaperOff, &QAction::trigger);
    connect(m_showCornerMark, &QAbstractButton::clicked, this, &PanelControls::showCornerMark);
    connect(updates, &QAbstractButton::clicked, this, [this] {
        Q_EMIT closeRequested();
        m_actions.checkForUpdates->trigger();
    });
    connect(quit, &QAbstractButton::clicked, m_actions.quit, &QAction::trigger);
    sync();
}

void PanelControls::sync()
{
    const bool live = DesktopLayer::current().liveDesktopOn();
    // The symbol and text name what a click will do: with the live desktop on, the tile reads
    // "Window".
    m_liveDesktop->setSymbol(live ? QStringLiteral("arrow.down.right.and.arrow.up.left")
                                  : QStringLiteral("arrow.up.left.and.arrow.down.right"));
    m_liveDesktop->setText(live ? QStringLiteral("Window") : QStringLiteral("Full screen"));
    // Off where the desktop cannot hold the live desktop; the action tells why.
    const bool available = live || m_actions.fullScreen->isEnabled();
    m_liveDesktop->setEnabled(available);
    m_liveDesktop->setToolTip(available ? QString() : m_actions.fullScreen->toolTip());
    {
        // Scoped to this block; without it setChecked would emit toggled and write the value it
        // just read.
        const QSignalBlocker blocker(m_autoWallpaper);
        m_autoWallpaper->setChecked(m_settings.value(Keys::autoWallpaper));
    }
    const bool active = m_settings.value(Keys::wallpaperActive);
    m_turnOff->setVisible(active);
    // Only with the wallpaper active and both the info bar and the pill hidden.
    m_showCornerMark->setVisible(active && m_settings.value(Keys::infoBarHidden)
                                 && m_settings.value(Keys::wallpaperPillHidden));
    // A hidden container counts as fitting in arrangeBottomRow, so it then stays in the bottom
    // row.
    m_wallpaperButtons->setVisible(active);
    arrangeBottomRow();
}

void PanelControls::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeBottomRow();
}

// The wallpaper buttons stand before the others while the row holds them all with every title
// whole, and in a row of their own above when it does not.
void PanelControls::arrangeBottomRow()
{
    // The width of both groups side by side; with groups 180 and 130 wide and spacing 8 it is 318,
    // so a 300-pixel row moves the wallpaper buttons above.
    const int needed = m_wallpaperButtons->sizeHint().width() + m_bottomRow->spacing() + m_appButtons->sizeHint().width();
    const bool oneRow = m_wallpaperButtons->isHidden() || needed <= contentsRect().width();
    QHBoxLayout *to = oneRow ? m_bottomRow : m_upperRow;
    // Already in place means nothing to do, so repeated calls from sync and resize leave the
    // layouts as they are.
    if (to->indexOf(m_wallpaperButtons) >= 0)
        return;
    (oneRow ? m_upperRow : m_bottomRow)->removeWidget(m_wallpaperButtons);
    // Inserted at index 0, before the stretch, in either row.
    to->insertWidget(0, m_wallpaperButtons);
}

// The live desktop changes first; the panel closes after.
void PanelControls::toggleLiveDesktop()
{
    DesktopLayer &layer = DesktopLayer::current();
    // Turning off goes straight to the layer; turning on goes through the fullScreen action.
    if (layer.liveDesktopOn())
        layer.stopLiveDesktop();
    else
        m_actions.fullScreen->trigger();
    Q_EMIT closeRequested();
}

// The panel stays open.
void PanelControls::wallpaper()
{
    // With the wallpaper active the tile asks for the next picture; otherwise the model sets a
    // wallpaper.
    if (m_settings.value(Keys::wallpaperActive))
        m_actions.anotherWallpaper->trigger();
    else
        m_model.setWallpaper();
}

void PanelControls::showCornerMark()
{
    // Clearing the flag makes the condition for this button in sync false, so it hides on the next
    // sync.
    m_settings.setValue(Keys::wallpaperPillHidden, false);
    DesktopLayer::current().showOverlays();
}
