#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <limits>

// The world clocks: the stored list of zones, the catalogue offered for new clocks, and the
// label that relates a clock's zone to the computer's own.

// The zones of the stored text in their order, duplicates kept, the first `most` of them. Empty
// pieces and identifiers that name no zone are dropped; pieces are not trimmed.
QList<QTimeZone> parseClockZones(const QString &raw, qsizetype most = std::numeric_limits<qsizetype>::max());

// The 69 zones offered for new clocks, in the order of their regions.
const QStringList &clockZoneCatalogue();
// The five region names, in their order.
const QStringList &clockRegionNames();

// Each identifier under its region's name, in the given order.
QHash<QString, QStringList> groupZonesByRegion(const QStringList &identifiers);

struct ClockRegion
{
    QString name;
    QStringList zones;

    friend bool operator==(const ClockRegion &, const ClockRegion &) = default;
};

// The catalogue grouped by region, regions in their fixed order; a region without zones is left out.
QList<ClockRegion> clockRegions();

// "Today, +1 h", "Tomorrow, +9 h", "Yesterday, -5 h", "Today, Same time": the day and the hours of
// `zone` against the local time zone at `date`.
QString clockOffsetLabel(const QDateTime &date, const QTimeZone &zone);

// The city of a zone identifier: the part after its last "/", with spaces for "_".
QString clockCityName(const QString &identifier);
