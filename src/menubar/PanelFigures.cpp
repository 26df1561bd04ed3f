/*
 * Pure helpers for the tray panel: today's range and where the temperature lies in it, the dot's
 * offset on the range bar, and the hours and clock zones to show, each list capped by a count
 * below.
 */
#include "PanelFigures.h"

#include "display/ClockZones.h"

#include <algorithm>

namespace PanelFigures {

namespace {

constexpr qint64 recentSeconds = 1800;
constexpr qsizetype maximumHours = 6;
constexpr qsizetype maximumClocks = 4;

} // namespace

Range range(double temperature, double dayLow, double dayHigh, double feelsLike)
{
    Range r;
    r.low = std::min({temperature, dayLow, feelsLike});
    r.high = std::max({temperature, dayHigh, feelsLike});
    // Example: temperature 15, low 10, high 20 gives (15 − 10) / (20 − 10) = 0.5. When the ends
    // are equal, dividing would be by zero, so the middle is used.
    r.fraction = r.high > r.low ? (temperature - r.low) / (r.high - r.low) : 0.5;
    return r;
}

double dotOffset(double barWidth, double fraction)
{
    // The max is taken last, so a bar narrower than the dot gives 0. For example, width 8 gives
    // min(8f − 5.5, −3), then 0.
    return std::max(0.0, std::min(barWidth * fraction - dotDiameter / 2, barWidth - dotDiameter));
}

QList<HourForecast> shownHours(const QList<HourForecast> &hours, const QDateTime &now)
{
    const QDateTime since = now.addSecs(-recentSeconds);
    QList<HourForecast> shown;
    for (const HourForecast &hour : hours) {
        // Strictly after: an hour stamped exactly 30 minutes ago is left out.
        if (hour.time > since)
            shown.append(hour);
        if (shown.size() == maximumHours)
            break;
    }
    return shown;
}

QList<QTimeZone> shownClockZones(const QString &raw)
{
    return parseClockZones(raw, maximumClocks);
}

} // namespace PanelFigures
