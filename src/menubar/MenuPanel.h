#pragma once

#include "PanelActions.h"

#include <QMetaObject>
#include <QWidget>

class PanelBackdrop;
class PanelClocks;
class PanelControls;
class PanelHeader;
class PanelHours;
class PanelPicture;
class PanelToday;
class StoredSettings;
class WeatherModel;

// The tray panel: the weather at a glance (place, temperature, condition, rain outlook, today's
// range, the next hours), up to four world clocks, the current picture and the main actions, in
// white on the blurred picture. It keeps nothing of its own: each time it is shown it is built
// afresh from the model and the settings, and while it shows it follows them, the live desktop
// and the overlay flags, and redraws the clocks every minute.
class MenuPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int panelWidth = 330;

    MenuPanel(WeatherModel &model, StoredSettings &settings, const PanelActions &actions, QWidget *parent = nullptr);

    PanelBackdrop *backdrop() const { return m_backdrop; }

    // Builds the panel from the model and the settings now, so that its size is known before it
    // shows; showing builds it again.
    void rebuild();

Q_SIGNALS:
    // An action asks the panel to go away.
    void closeRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Rebuilds while the panel shows.
    void follow();
    void open();

    WeatherModel &m_model;
    StoredSettings &m_settings;
    PanelActions m_actions;
    PanelBackdrop *m_backdrop;
    PanelHeader *m_header;
    QWidget *m_todayDivider;
    PanelToday *m_today;
    QWidget *m_hoursDivider;
    PanelHours *m_hours;
    QWidget *m_clocksDivider;
    PanelClocks *m_clocks;
    PanelPicture *m_picture;
    PanelControls *m_controls;
    QMetaObject::Connection m_liveDesktopWatch;
};
