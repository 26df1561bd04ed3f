/*
 * Reads the stored world-clock list into time zones, holds the catalogue of zones offered for new
 * clocks with their regions, and words how a zone relates to local time. parseClockZones checks
 * each identifier against knownZoneIds, a set built once from Qt's and ICU's lists, before it
 * makes a QTimeZone. clockRegions sorts the catalogue into the region names through regionOf,
 * whose prefix rules must agree with the catalogue: an identifier that matches no rule falls into
 * the Americas.
 */
#include "ClockZones.h"

#include <QSet>
#include <QStringTokenizer>

#include <unicode/ucal.h>
#include <unicode/uenum.h>

#include <charconv>
#include <cmath>

namespace {

// The zone names this computer knows: Qt lists the zones of the system's zone database, ICU also
// their older names (America/Buenos_Aires, which the catalogue offers, is one). Qt would read any
// readable file as zone data, so only a listed name may reach it.
const QSet<QByteArray> &knownZoneIds()
{
    // The set is built on the first call only, and the language makes that first build happen once
    // even across threads. Qt's identifiers go in first, then ICU's of every zone type; a name
    // that both give is kept once.
    static const QSet<QByteArray> ids = [] {
        const QList<QByteArray> listed = QTimeZone::availableTimeZoneIds();
        QSet<QByteArray> known(listed.cbegin(), listed.cend());
        UErrorCode status = U_ZERO_ERROR;
        UEnumeration *names = ucal_openTimeZoneIDEnumeration(UCAL_ZONE_TYPE_ANY, nullptr, nullptr, &status);
        int32_t length = 0;
        while (const char *name = uenum_next(names, &length, &status))
            known.insert(QByteArray(name, length));
        uenum_close(names);
        return known;
    }();
    return ids;
}

} // namespace

QList<QTimeZone> parseClockZones(const QString &raw, qsizetype most)
{
    QList<QTimeZone> zones;
    // Pieces are split at commas, with empty ones skipped and no trimming. So in "Europe/Paris,
    // Asia/Tokyo" the second piece, with its leading space, is not a known name and is dropped.
    // The count is checked before each piece, so with `most` at 0 the list stays empty.
    for (const QStringView piece : QStringTokenizer(raw, u',', Qt::SkipEmptyParts)) {
        if (zones.size() >= most)
            break;
        const QByteArray id = piece.toUtf8();
        if (!knownZoneIds().contains(id))
            continue;
        // A listed identifier that Qt still cannot load is dropped here.
        QTimeZone zone(id);
        if (zone.isValid())
            zones.append(zone);
    }
    return zones;
}

const QStringList &clockZoneCatalogue()
{
    static const QStringList catalogue{
        // The Americas
        QStringLiteral("Pacific/Honolulu"), QStringLiteral("America/Anchorage"), QStringLiteral("America/Los_Angeles"),
        QStringLiteral("America/Vancouver"), QStringLiteral("America/Phoenix"), QStringLiteral("America/Denver"),
        QStringLiteral("America/Chicago"), QStringLiteral("America/Mexico_City"), QStringLiteral("America/Toronto"),
        QStringLiteral("America/New_York"), QStringLiteral("America/Bogota"), QStringLiteral("America/Lima"),
        QStringLiteral("America/Halifax"), QStringLiteral("America/Santiago"), QStringLiteral("America/Sao_Paulo"),
        QStringLiteral("America/Buenos_Aires"),
        // Europe
        QStringLiteral("Atlantic/Reykjavik"), QStringLiteral("Europe/Lisbon"), QStringLiteral("Europe/London"),
        QStringLiteral("Europe/Dublin"), QStringLiteral("Europe/Paris"), QStringLiteral("Europe/Amsterdam"),
        QStringLiteral("Europe/Brussels"), QStringLiteral("Europe/Berlin"), QStringLiteral("Europe/Zurich"),
        QStringLiteral("Europe/Madrid"), QStringLiteral("Europe/Rome"), QStringLiteral("Europe/Vienna"),
        QStringLiteral("Europe/Prague"), QStringLiteral("Europe/Stockholm"), QStringLiteral("Europe/Oslo"),
        QStringLiteral("Europe/Copenhagen"), QStringLiteral("Europe/Warsaw"), QStringLiteral("Europe/Athens"),
        QStringLiteral("Europe/Helsinki"), QStringLiteral("Europe/Istanbul"), QStringLiteral("Europe/Kyiv"),
        QStringLiteral("Europe/Moscow"),
        // Africa
        QStringLiteral("Africa/Casablanca"), QStringLiteral("Africa/Lagos"), QStringLiteral("Africa/Cairo"),
        QStringLiteral("Africa/Nairobi"), QStringLiteral("Africa/Johannesburg"),
        // Asia and the Middle East
        QStringLiteral("Asia/Jerusalem"), QStringLiteral("Asia/Riyadh"), QStringLiteral("Asia/Dubai"),
        QStringLiteral("Asia/Tehran"), QStringLiteral("Asia/Karachi"), QStringLiteral("Asia/Kolkata"),
        QStringLiteral("Asia/Kathmandu"), QStringLiteral("Asia/Dhaka"), QStringLiteral("Asia/Bangkok"),
        QStringLiteral("Asia/Ho_Chi_Minh"), QStringLiteral("Asia/Jakarta"), QStringLiteral("Asia/Singapore"),
        QStringLiteral("Asia/Kuala_Lumpur"), QStringLiteral("Asia/Manila"), QStringLiteral("Asia/Hong_Kong"),
        QStringLiteral("Asia/Shanghai"), QStringLiteral("Asia/Taipei"), QStringLiteral("Asia/Seoul"),
        QStringLiteral("Asia/Tokyo"),
        // Australia and the Pacific
        QStringLiteral("Australia/Perth"), QStringLiteral("Australia/Adelaide"), QStringLiteral("Australia/Brisbane"),
        QStringLiteral("Australia/Sydney"), QStringLiteral("Australia/Melbourne"), QStringLiteral("Pacific/Auckland"),
        QStringLiteral("Pacific/Fiji"),
    };
    return catalogue;
}

const QStringList &clockRegionNames()
{
    static const QStringList names{
        QStringLiteral("The Americas"),
        QStringLiteral("Europe"),
        QStringLiteral("Africa"),
        QStringLiteral("Asia and the Middle East"),
        QStringLiteral("Australia and the Pacific"),
    };
    return names;
}

namespace {

QString regionOf(const QString &identifier)
{
    const QStringList &names = clockRegionNames();
    // The indexes follow the order of clockRegionNames. Reykjavik is named outright, since an
    // "Atlantic/" prefix would otherwise fall to the Americas. Among the Pacific zones only
    // Auckland and Fiji are named, so Pacific/Honolulu stays with the Americas.
    if (identifier.startsWith(u"Europe/") || identifier == u"Atlantic/Reykjavik")
        return names[1];
    if (identifier.startsWith(u"Africa/"))
        return names[2];
    if (identifier.startsWith(u"Asia/"))
        return names[3];
    if (identifier.startsWith(u"Australia/") || identifier == u"Pacific/Auckland" || identifier == u"Pacific/Fiji")
        return names[4];
    return names[0];
}

// "%.1f" in the C locale, whatever the process's locale says.
QString oneDecimal(double value)
{
    // to_chars writes no terminator, so the text ends where result.ptr points. For example, 5.5
    // gives "5.5" and -3.5 gives "-3.5".
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
    return QString::fromLatin1(text, result.ptr - text);
}

} // namespace

QHash<QString, QStringList> groupZonesByRegion(const QStringList &identifiers)
{
    QHash<QString, QStringList> groups;
    // operator[] makes a region's list on first use, and each list keeps the input's order.
    for (const QString &identifier : identifiers)
        groups[regionOf(identifier)].append(identifier);
    return groups;
}

QList<ClockRegion> clockRegions()
{
    const QHash<QString, QStringList> groups = groupZonesByRegion(clockZoneCatalogue());
    QList<ClockRegion> regions;
    // Walking the fixed names, rather than the hash, sets the regions' order. A name with no group
    // is skipped.
    for (const QString &name : clockRegionNames()) {
        if (groups.contains(name))
            regions.append({name, groups[name]});
    }
    return regions;
}

QString clockOffsetLabel(const QDateTime &date, const QTimeZone &zone)
{
    // For a zone at UTC+5:30 (19800 s) against local UTC+1 (3600 s), the difference is 16200 s, or
    // 4.5 hours, which reads "+4.5 h". Whole hours print without a decimal. Only positive values
    // get a "+"; negative values bring their own "-".
    const int zoneSeconds = zone.offsetFromUtc(date);
    const int localSeconds = date.toLocalTime().offsetFromUtc();
    const double hours = (zoneSeconds - localSeconds) / 3600.0;

    QString hourPart;
    if (hours == 0)
        hourPart = QStringLiteral("Same time");
    else
        hourPart = (hours > 0 ? QStringLiteral("+") : QString())
            + (hours == std::trunc(hours) ? QString::number(qint64(hours)) : oneDecimal(hours)) + QStringLiteral(" h");

    QString dayPart;
    // Only the day of the month is compared. When the days differ, the sign of the offset
    // difference picks the word. For example, at 23:00 local time on UTC+1, Tokyo at UTC+9 reads
    // 07:00, giving "Tomorrow, +8 h".
    if (date.toTimeZone(zone).date().day() == date.toLocalTime().date().day())
        dayPart = QStringLiteral("Today");
    else
        dayPart = zoneSeconds > localSeconds ? QStringLiteral("Tomorrow") : QStringLiteral("Yesterday");

    return dayPart + QStringLiteral(", ") + hourPart;
}

QString clockCityName(const QString &identifier)
{
    // With no "/", lastIndexOf gives -1 and the whole identifier is kept. "America/Los_Angeles"
    // gives "Los Angeles".
    return identifier.mid(identifier.lastIndexOf(u'/') + 1).replace(u'_', u' ');
}
