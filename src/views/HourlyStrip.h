#pragma once

#include "weather/WeatherValues.h"

#include <QList>
#include <QWidget>

class QHBoxLayout;
class ViewBackdrop;

// The next hours at the bottom right of the weather column: at most eight cells on a rounded
// plate of the view's material, light on the light look and dark otherwise.
class HourlyStrip : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxHours = 8;

    HourlyStrip(const ViewBackdrop &backdrop, QWidget *parent = nullptr);

    void setHours(const QList<HourForecast> &hours, bool light);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const ViewBackdrop &m_backdrop;
    QHBoxLayout *m_cells;
    QList<HourForecast> m_hours;
    bool m_light = false;
};
