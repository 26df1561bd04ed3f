#pragma once

#include "PanelActions.h"

#include <QWidget>

class PanelSwitch;
class QHBoxLayout;
class PanelTextButton;
class PanelTile;
class StoredSettings;
class WeatherModel;

// The actions at the foot of the tray panel: four tiles (Open, the live desktop, Wallpaper,
// Settings), the switch that changes the wallpaper with the weather, and a row of plain buttons
// (turn the wallpaper off, show the corner mark, check for updates, quit), the wallpaper ones in
// a row of their own when the one row is too narrow for every title.
class PanelControls : public QWidget
{
    Q_OBJECT

public:
    PanelControls(WeatherModel &model, StoredSettings &settings, const PanelActions &actions, QWidget *parent = nullptr);

    // Reads the live desktop, the wallpaper settings and the overlay flags afresh.
    void sync();

Q_SIGNALS:
    // "Open": the panel closes and the main window opens.
    void openRequested();
    void closeRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrangeBottomRow();
    void toggleLiveDesktop();
    void wallpaper();
    void showCornerMark();

    WeatherModel &m_model;
    StoredSettings &m_settings;
    PanelActions m_actions;
    PanelTile *m_liveDesktop;
    PanelSwitch *m_autoWallpaper;
    PanelTextButton *m_turnOff;
    PanelTextButton *m_showCornerMark;
    QWidget *m_wallpaperButtons;
    QWidget *m_appButtons;
    QHBoxLayout *m_upperRow;
    QHBoxLayout *m_bottomRow;
};
