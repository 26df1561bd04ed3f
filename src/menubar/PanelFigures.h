#pragma once

#include "weather/WeatherValues.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

// What the tray panel computes from the forecast and the settings each time it is built: today's
// range, the hours and the clocks it shows. Pure functions.
namespace PanelFigures {

// Today's range stretched to hold the temperature now and the feels-like value, and where the
// temperature now lies in it: 0 at the cold end, 1 at the warm end, 0.5 when the range is empty.
struct Range
{
    double low = 0;
    double high = 0;
    double fraction = 0.5;
};
Range range(double temperature, double dayLow, double dayHigh, double feelsLike);

// The dot's left edge on a bar `barWidth` wide: its centre at `fraction` along the bar, never
// past either end.
double dotOffset(double barWidth, double fraction);
constexpr double dotDiameter = 11;

// The hours after half an hour ago (the hour that began up to 30 minutes ago still counts), the
// first six of them.
QList<HourForecast> shownHours(const QList<HourForecast> &hours, const QDateTime &now);

// The stored clocks that name a zone, the first four of them.
QList<QTimeZone> shownClockZones(const QString &raw);

} // namespace PanelFigures
