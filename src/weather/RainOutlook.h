#pragma once

#include "WeatherValues.h"
#include "platform/NotificationCenter.h"

#include <QList>
#include <QString>

#include <optional>

// The rain outlook of the quarter-hour slots: one sentence for the views, and the alert shortly
// before rain. Slot i is read as i quarter hours from now; the slots' own times are not read.
namespace RainOutlook {

// At most one alert in this many seconds.
constexpr double alertSpacingSeconds = 7200;

// From 0.1 mm; anything else, NaN included, is dry.
bool isRainy(const ForecastSlot &slot);

// Empty without slots.
QString summary(const QList<ForecastSlot> &slots);

// The minutes to rain when it is dry now and rain starts within half an hour; a list of fewer
// than three slots never warns.
std::optional<int> alertMinutes(const QList<ForecastSlot> &slots);

// The alert for rain in `minutes` at `place` (may be empty), posted at `alertTime` (seconds since 1970).
NotificationRequest alert(int minutes, const QString &place, double alertTime);

} // namespace RainOutlook
