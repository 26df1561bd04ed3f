#pragma once

#include "model/StoredSettings.h"
#include "platform/OutsideClickMonitor.h"

#include <QWidget>

#include <functional>
#include <optional>

class ContinuousSlider;
class QComboBox;
class QToolButton;
class WeatherModel;

// How the picture looks: its colour style, the three shade amounts, the opacity of Pelmora's own
// layer, and its position and zoom; with "Reset", "Update wallpaper" while the wallpaper is
// Pelmora's, and "Done". Dark, with white text; its host draws what lies behind it.
//
// `close` hides the panel, the host's way. Given one, the panel has "Done" and closes when the
// user clicks outside the application; without one it has neither.
class LookPanel : public QWidget
{
    Q_OBJECT

public:
    LookPanel(WeatherModel &model, int width, std::function<void()> close = {}, QWidget *parent = nullptr);
    ~LookPanel() override;

    // Stops watching outside clicks and, on the next turn of the event loop, hides the panel.
    void closePanel();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void sync();
    void stopWatchingOutside();
    void addShadeSlider(const QString &caption, const StoredSettings::DoubleKey &key, double minimum, double maximum,
                        const QString &objectName);

    WeatherModel &m_model;
    std::function<void()> m_close;
    std::optional<OutsideClickMonitor::Token> m_outside;
    QComboBox *m_color;
    QList<std::pair<ContinuousSlider *, StoredSettings::DoubleKey>> m_shades;
    QToolButton *m_updateWallpaper;
};
