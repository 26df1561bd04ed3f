/*
 * Tests the clock-zone helpers. parseClockZones turns a comma-separated list into time zones. A
 * fixed catalogue of zones is split into named regions, and arbitrary zone names can be grouped by
 * those regions. Further helpers give the city name shown for a zone and a label with a zone's day
 * and hour offset from the local zone. The offset rows change the process's local zone, so
 * cleanupTestCase sets it back to UTC for what runs afterwards.
 */
#include "TestSupport.h"
#include "display/ClockZones.h"

#include <QSet>

namespace {

// Gives each row a fixed instant that does not depend on whatever local zone is set.
QDateTime utc(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

// Turns zones into their identifiers in order, so results compare as plain strings and any change
// of order shows.
QStringList identifiers(const QList<QTimeZone> &zones)
{
    QStringList list;
    for (const QTimeZone &zone : zones)
        list.append(QString::fromUtf8(zone.id()));
    return list;
}

} // namespace

class TestClockZones : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanupTestCase() { setLocalTimeZone("UTC"); }

    void parse_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QStringList>("zones");

        // Empty input, and input of only separators, give an empty list rather than a failure.
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("only commas") << u",,,"_qs << QStringList();
        // An unknown name is dropped and the names around it keep their order.
        QTest::newRow("unknown dropped") << u"Europe/Paris,Mars/Base,Asia/Tokyo"_qs
                                         << QStringList{u"Europe/Paris"_qs, u"Asia/Tokyo"_qs};
        // Repeats are not removed: the parsed list keeps one entry per piece.
        QTest::newRow("duplicates kept") << u"Asia/Tokyo,Europe/Paris,Asia/Tokyo"_qs
                                         << QStringList{u"Asia/Tokyo"_qs, u"Europe/Paris"_qs, u"Asia/Tokyo"_qs};
        QTest::newRow("empty pieces") << u",Europe/Paris,,Asia/Tokyo,"_qs
                                      << QStringList{u"Europe/Paris"_qs, u"Asia/Tokyo"_qs};
        // Each piece is used exactly as written, so a piece with a leading or trailing space is
        // not a zone name; here both pieces are dropped.
        QTest::newRow("pieces are not trimmed") << u" Europe/Paris,Asia/Tokyo "_qs << QStringList();
        // A zone given by an older name is kept under that same name.
        QTest::newRow("older name of a zone") << u"America/Buenos_Aires"_qs << QStringList{u"America/Buenos_Aires"_qs};
        // Paths are rejected. In the next row even a relative path that leads to a real zone is
        // dropped, and only the plain name survives.
        QTest::newRow("not a zone name") << u"../../../etc/passwd,/etc/localtime"_qs << QStringList();
        // A readable file in zone format outside the zone database.
        QTest::newRow("path to a zone file") << u"../../../../etc/localtime,Europe/../Europe/Paris,Europe/Paris"_qs
                                             << QStringList{u"Europe/Paris"_qs};
    }

    void parse()
    {
        QFETCH(QString, raw);
        QFETCH(QStringList, zones);
        // QCOMPARE on the lists checks count, order and duplicates at once.
        QCOMPARE(identifiers(parseClockZones(raw)), zones);
    }

    void catalogue()
    {
        const QStringList &catalogue = clockZoneCatalogue();
        QCOMPARE(catalogue.size(), 69);
        // The set has as many members as the list, so no catalogue entry repeats.
        QCOMPARE(QSet<QString>(catalogue.cbegin(), catalogue.cend()).size(), 69);
        // Every zone offered is one this computer knows.
        QCOMPARE(identifiers(parseClockZones(catalogue.join(u','))), catalogue);

        const QList<ClockRegion> regions = clockRegions();
        QStringList names;
        QList<qsizetype> sizes;
        QStringList all;
        for (const ClockRegion &region : regions) {
            names.append(region.name);
            sizes.append(region.zones.size());
            all += region.zones;
        }
        QCOMPARE(names, (QStringList{u"The Americas"_qs, u"Europe"_qs, u"Africa"_qs, u"Asia and the Middle East"_qs,
                                     u"Australia and the Pacific"_qs}));
        // The sizes add up to 69. Together with the next check, this makes every catalogue zone
        // belong to exactly one region, as consecutive slices of the catalogue.
        QCOMPARE(sizes, (QList<qsizetype>{16, 22, 5, 19, 7}));
        // Each region keeps the catalogue's order.
        QCOMPARE(all, catalogue);
        QCOMPARE(regions[0].zones.first(), u"Pacific/Honolulu"_qs);
        QCOMPARE(regions[1].zones.first(), u"Atlantic/Reykjavik"_qs);
        // mid(5) of the seven Pacific zones leaves the last two.
        QCOMPARE(regions[4].zones.mid(5), (QStringList{u"Pacific/Auckland"_qs, u"Pacific/Fiji"_qs}));
    }

    void grouping()
    {
        // Regions are not taken from the name's prefix. Pacific/Guam, Atlantic/Azores and UTC all
        // land in "The Americas", Pacific/Fiji in "Australia and the Pacific". Zones keep their
        // input order within a group. A region with no zones is left out of the hash rather than
        // mapped to an empty list.
        const QHash<QString, QStringList> groups = groupZonesByRegion(
            {u"Pacific/Guam"_qs, u"Asia/Dubai"_qs, u"Atlantic/Azores"_qs, u"Pacific/Fiji"_qs, u"UTC"_qs, u"Africa/Cairo"_qs});
        QCOMPARE(groups.value(u"The Americas"_qs), (QStringList{u"Pacific/Guam"_qs, u"Atlantic/Azores"_qs, u"UTC"_qs}));
        QCOMPARE(groups.value(u"Asia and the Middle East"_qs), QStringList{u"Asia/Dubai"_qs});
        QCOMPARE(groups.value(u"Australia and the Pacific"_qs), QStringList{u"Pacific/Fiji"_qs});
        QCOMPARE(groups.value(u"Africa"_qs), QStringList{u"Africa/Cairo"_qs});
        QVERIFY(!groups.contains(u"Europe"_qs));
    }

    void cityNames()
    {
        // The last path segment is shown with underscores as spaces; a name without a slash is
        // returned as it is.
        QCOMPARE(clockCityName(u"America/Los_Angeles"_qs), u"Los Angeles"_qs);
        QCOMPARE(clockCityName(u"America/Argentina/Buenos_Aires"_qs), u"Buenos Aires"_qs);
        QCOMPARE(clockCityName(u"UTC"_qs), u"UTC"_qs);
    }

    // Each row sets the local zone, an instant and a clock's zone. The label gives the clock's
    // date relative to the local date, then the gap in hours between the two offsets, or "Same
    // time" when there is no gap.
    void offsets_data()
    {
        QTest::addColumn<QByteArray>("local");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("label");

        // The midnight rows below use the same instant on both sides. At 05:30 UTC it is 00:30 on
        // the 15th in New York and 21:30 on the 14th in Los Angeles, hence "Yesterday, -3 h". At
        // 04:30 UTC it is 23:30 in New York and 01:30 the next day in São Paulo, hence "Tomorrow,
        // +2 h".
        const QDateTime midJanuary = utc(2026, 1, 15, 12, 0);
        // Labels compare offsets, not zone names: UTC and London both stand at zero in January.
        QTest::newRow("same zone") << QByteArray("UTC") << midJanuary << QByteArray("Europe/London") << u"Today, Same time"_qs;
        QTest::newRow("same offset") << QByteArray("Europe/Berlin") << midJanuary << QByteArray("Europe/Paris") << u"Today, Same time"_qs;
        // Berlin is at +1 in January and Tokyo at +9, so the gap is 8 hours.
        QTest::newRow("whole hours") << QByteArray("Europe/Berlin") << midJanuary << QByteArray("Asia/Tokyo") << u"Today, +8 h"_qs;
        QTest::newRow("half hour ahead") << QByteArray("UTC") << midJanuary << QByteArray("Asia/Kolkata") << u"Today, +5.5 h"_qs;
        QTest::newRow("half hour behind") << QByteArray("UTC") << midJanuary << QByteArray("America/St_Johns") << u"Today, -3.5 h"_qs;
        // Gaps are shown to one decimal: Kathmandu's 5.75 hours reads as 5.8, and Eucla's 8.75
        // hours as 8.8.
        QTest::newRow("quarter hour, 5.75") << QByteArray("UTC") << midJanuary << QByteArray("Asia/Kathmandu") << u"Today, +5.8 h"_qs;
        QTest::newRow("quarter hour, 8.75") << QByteArray("UTC") << midJanuary << QByteArray("Australia/Eucla") << u"Today, +8.8 h"_qs;
        // "%.1f" rounds an exact half to the even digit.
        QTest::newRow("quarter hour, 0.25") << QByteArray("Asia/Kolkata") << midJanuary << QByteArray("Asia/Kathmandu") << u"Today, +0.2 h"_qs;
        // Offsets at the date: New York has moved its clocks, Berlin not yet.
        QTest::newRow("daylight saving apart") << QByteArray("Europe/Berlin") << utc(2026, 3, 15, 12, 0) << QByteArray("America/New_York")
                                               << u"Today, -5 h"_qs;
        // 00:30 in New York.
        QTest::newRow("after local midnight") << QByteArray("America/New_York") << utc(2026, 1, 15, 5, 30)
                                              << QByteArray("America/Los_Angeles") << u"Yesterday, -3 h"_qs;
        // 23:30 in New York.
        QTest::newRow("before local midnight") << QByteArray("America/New_York") << utc(2026, 1, 15, 4, 30)
                                               << QByteArray("America/Sao_Paulo") << u"Tomorrow, +2 h"_qs;
        // 23:30 on 31 January in Berlin, 07:30 on 1 February in Tokyo.
        QTest::newRow("month end, ahead") << QByteArray("Europe/Berlin") << utc(2026, 1, 31, 22, 30) << QByteArray("Asia/Tokyo")
                                          << u"Tomorrow, +8 h"_qs;
        // 00:30 on 1 March in Berlin, 18:30 on 28 February in New York.
        QTest::newRow("month end, behind") << QByteArray("Europe/Berlin") << utc(2026, 2, 28, 23, 30) << QByteArray("America/New_York")
                                           << u"Yesterday, -6 h"_qs;
    }

    void offsets()
    {
        QFETCH(QByteArray, local);
        QFETCH(QDateTime, date);
        QFETCH(QByteArray, zone);
        QFETCH(QString, label);
        // The local zone must be set before the label is built, because the label is measured from
        // it.
        setLocalTimeZone(local.constData());
        QCOMPARE(clockOffsetLabel(date, QTimeZone(zone)), label);
    }
};

// No widgets are made here, so QCoreApplication is enough.
PELMORA_TEST_MAIN(QCoreApplication, TestClockZones)
#include "tst_ClockZones.moc"
