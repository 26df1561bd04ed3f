// The "worldClocks" setting.

#include "FuzzTarget.h"

#include "display/ClockZones.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString raw = QString::fromUtf8(fuzzInput(data, size));
    // A fixed UTC instant, so every zone's offset label is computed at the same moment on every
    // run.
    const QDateTime date(QDate(2026, 3, 29), QTime(1, 30), Qt::UTC);
    for (const QTimeZone &zone : parseClockZones(raw)) {
        fuzzCheck(!zone.id().contains(".."), "a clock zone is a zone name, not a path");
        clockOffsetLabel(date, zone);
        // The city name is taken from the zone's id, read back as UTF-8.
        clockCityName(QString::fromUtf8(zone.id()));
    }
    return 0;
}
