/*
 * Reads a list of quarter-hour slots by position alone: slot index times minutesPerSlot gives the
 * minutes from now, so index 2 is 30 minutes ahead. summary chooses one of four sentences from
 * whether the first slot is rainy and where the first change of state falls. alertMinutes answers
 * only when the first slot is dry and the first rainy slot is at index 1 or 2, so its only values
 * are 15 and 30. alert turns those minutes into a notification request.
 */
#include "RainOutlook.h"

#include <algorithm>

namespace RainOutlook {

namespace {

constexpr double rainyFrom = 0.1;
constexpr int minutesPerSlot = 15;
constexpr qsizetype alertSlotsNeeded = 3;
// Index 0 never reaches this bound, because a rainy first slot returns earlier; so the bound
// admits only indexes 1 and 2.
constexpr qsizetype alertLatestIndex = 2;

QString minutesText(qsizetype index)
{
    return QString::number(index * minutesPerSlot);
}

} // namespace

bool isRainy(const ForecastSlot &slot)
{
    return slot.precipitation >= rainyFrom;
}

QString summary(const QList<ForecastSlot> &slots)
{
    if (slots.isEmpty())
        return QString();
    // The two fixed sentences speak of two hours whatever the length of the list.
    if (isRainy(slots.first())) {
        // Finds the first dry slot after a rainy start; for rainy, rainy, dry it is at index 2,
        // giving "about 30 minutes".
        const auto dry = std::find_if_not(slots.cbegin(), slots.cend(), isRainy);
        if (dry == slots.cend())
            return QStringLiteral("Rain for the next two hours.");
        return QStringLiteral("Rain now, stopping in about %1 minutes.").arg(minutesText(dry - slots.cbegin()));
    }
    const auto rainy = std::find_if(slots.cbegin(), slots.cend(), isRainy);
    if (rainy == slots.cend())
        return QStringLiteral("Dry for the next two hours.");
    // For dry, dry, dry, rainy the first rainy slot is at index 3, giving "about 45 minutes".
    return QStringLiteral("Rain starts in about %1 minutes.").arg(minutesText(rainy - slots.cbegin()));
}

std::optional<int> alertMinutes(const QList<ForecastSlot> &slots)
{
    // When it already rains, nothing is announced.
    if (slots.size() < alertSlotsNeeded || isRainy(slots.first()))
        return std::nullopt;
    const auto rainy = std::find_if(slots.cbegin(), slots.cend(), isRainy);
    const qsizetype index = rainy - slots.cbegin();
    // The end check comes first in the condition; with no rainy slot the index equals the list
    // size, so the end check is what rules that case out.
    if (rainy == slots.cend() || index > alertLatestIndex)
        return std::nullopt;
    return int(index * minutesPerSlot);
}

NotificationRequest alert(int minutes, const QString &place, double alertTime)
{
    NotificationRequest request;
    // The cast to qint64 drops the fraction of the seconds, so two alerts posted within the same
    // second get the same identifier.
    request.identifier = QStringLiteral("rain-%1").arg(qint64(alertTime));
    request.title = QStringLiteral("Rain in about %1 minutes").arg(minutes);
    request.body = place.isEmpty() ? QStringLiteral("Rain is on the way.")
                                   : QStringLiteral("Rain is on the way in %1.").arg(place);
    request.defaultSound = true;
    return request;
}

} // namespace RainOutlook
