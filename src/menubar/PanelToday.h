#pragma once

#include "weather/WeatherValues.h"

#include <QWidget>

class LineLabel;
class PanelRangeBar;
class QLabel;

// Today in the tray panel: how warm it feels and the chance of rain, and today's range with the
// temperature now marked in it, its low and high under the ends.
class PanelToday : public QWidget
{
    Q_OBJECT

public:
    explicit PanelToday(QWidget *parent = nullptr);

    void setDay(const CurrentWeather &now, const DaySlot &day);

private:
    LineLabel *m_feelsLike;
    QWidget *m_probability;
    LineLabel *m_probabilityText;
    PanelRangeBar *m_range;
    LineLabel *m_low;
    LineLabel *m_high;
};
