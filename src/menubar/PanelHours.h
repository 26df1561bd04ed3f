#pragma once

#include "weather/WeatherValues.h"

#include <QList>
#include <QWidget>

class QHBoxLayout;

// The next hours in the tray panel, side by side in cells of one width: the hour, its condition,
// its temperature and, from 20 %, its chance of rain (a blank line below that, so that every cell
// is as tall).
class PanelHours : public QWidget
{
    Q_OBJECT

public:
    explicit PanelHours(QWidget *parent = nullptr);

    void setHours(const QList<HourForecast> &hours);

private:
    QWidget *makeCell(const HourForecast &hour);

    QHBoxLayout *m_row;
    QList<HourForecast> m_hours;
};
