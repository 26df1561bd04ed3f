/*
 * Checks the panel's arithmetic through data-driven rows: PanelFigures' temperature range and dot
 * offset, the hours and clock zones it keeps, and PanelPlacement's choice of the panel's top-left
 * corner over one or two screens. Hours are written as seconds from a fixed instant, and two
 * helpers convert them to and from HourForecast lists, so each row reads as plain offsets.
 */
#include "TestSupport.h"
#include "menubar/PanelFigures.h"
#include "menubar/PanelPlacement.h"

// Lets QList<ScreenArea> serve as a test data column in placement_data.
Q_DECLARE_METATYPE(ScreenArea)

namespace {

// A fixed instant, so the offsets do not depend on when the test runs.
const QDateTime now = QDateTime::fromSecsSinceEpoch(1774001700, Qt::UTC);

QList<HourForecast> hoursFrom(const QList<qint64> &secondsFromNow)
{
    QList<HourForecast> hours;
    for (qint64 seconds : secondsFromNow) {
        HourForecast hour;
        // Only the time is set; the other fields of HourForecast keep their defaults.
        hour.time = now.addSecs(seconds);
        hours.append(hour);
    }
    return hours;
}

// The inverse of hoursFrom: back to seconds from `now`, so kept hours compare as plain offsets.
QList<qint64> offsets(const QList<HourForecast> &hours)
{
    QList<qint64> list;
    for (const HourForecast &hour : hours)
        list.append(now.secsTo(hour.time));
    return list;
}

} // namespace

class TestPanelFigures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void range_data()
    {
        QTest::addColumn<double>("temperature");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("feels");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<double>("fraction");

        // The bounds reach the lowest and highest of the four inputs: min(10, 8, 20, 6) = 6 and
        // the maximum is 20, so the fraction is (10 − 6) / 14.
        QTest::newRow("feels-like below the low") << 10.0 << 8.0 << 20.0 << 6.0 << 6.0 << 20.0 << 4.0 / 14.0;
        // With a zero span, the fraction is 0.5 rather than a division by zero.
        QTest::newRow("all equal") << 15.0 << 15.0 << 15.0 << 15.0 << 15.0 << 15.0 << 0.5;
        // The feels-like of 30 raises the top, giving (20 − 10) / (30 − 10) = 0.5.
        QTest::newRow("feels-like above the high") << 20.0 << 10.0 << 25.0 << 30.0 << 10.0 << 30.0 << 0.5;
        // A temperature below the low becomes the bottom itself, so the fraction is 0.
        QTest::newRow("now colder than the low") << 4.0 << 8.0 << 20.0 << 4.0 << 4.0 << 20.0 << 0.0;
    }

    void range()
    {
        QFETCH(double, temperature);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, feels);
        const PanelFigures::Range r = PanelFigures::range(temperature, low, high, feels);
        QTEST(r.low, "lo");
        QTEST(r.high, "hi");
        QTEST(r.fraction, "fraction");
    }

    void dotOffset_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("offset");

        // The rows fit fraction × width − 5.5, held between 0 and width − 11: 0.5 gives 100 − 5.5
        // = 94.5, 1.0 gives 194.5 held to 189, and 0.0 gives −5.5 held to 0.
        QTest::newRow("cold end") << 200.0 << 0.0 << 0.0;
        QTest::newRow("middle") << 200.0 << 0.5 << 94.5;
        QTest::newRow("warm end") << 200.0 << 1.0 << 189.0;
        QTest::newRow("4/14") << 200.0 << 4.0 / 14.0 << 200.0 * 4.0 / 14.0 - 5.5;
        // For a width of 8, 4 − 5.5 is negative, and so is the upper bound 8 − 11, so the result
        // is 0.
        QTest::newRow("bar narrower than the dot") << 8.0 << 0.5 << 0.0;
    }

    void dotOffset()
    {
        QFETCH(double, width);
        QFETCH(double, fraction);
        QTEST(PanelFigures::dotOffset(width, fraction), "offset");
    }

    void shownHours_data()
    {
        QTest::addColumn<QList<qint64>>("hours");
        QTest::addColumn<QList<qint64>>("shown");

        // Hours are kept only when later than 30 minutes before now: 29 minutes ago stays, while
        // 31 minutes ago and exactly 30 minutes ago go.
        QTest::newRow("29 minutes ago") << QList<qint64>{-29 * 60, 3600} << QList<qint64>{-29 * 60, 3600};
        QTest::newRow("31 minutes ago") << QList<qint64>{-31 * 60, 3600} << QList<qint64>{3600};
        QTest::newRow("exactly 30 minutes ago") << QList<qint64>{-30 * 60} << QList<qint64>{};
        QList<qint64> ten;
        for (int h = 0; h < 10; ++h)
            ten.append(h * 3600);
        // The hour two hours back is dropped, and the ten from now on are cut to the first six.
        QTest::newRow("10 qualifying hours") << (QList<qint64>{-2 * 3600} + ten) << ten.mid(0, 6);
        QTest::newRow("3 qualifying hours") << QList<qint64>{0, 3600, 7200} << QList<qint64>{0, 3600, 7200};
        QTest::newRow("none") << QList<qint64>{} << QList<qint64>{};
    }

    void shownHours()
    {
        QFETCH(QList<qint64>, hours);
        QTEST(offsets(PanelFigures::shownHours(hoursFrom(hours), now)), "shown");
    }

    void shownClockZones_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QStringList>("zones");

        // At most four zones are kept, in the given order.
        QTest::newRow("6 valid") << u"Europe/Paris,Asia/Tokyo,America/New_York,Europe/London,Australia/Sydney,UTC"_qs
                                 << QStringList{u"Europe/Paris"_qs, u"Asia/Tokyo"_qs, u"America/New_York"_qs,
                                                u"Europe/London"_qs};
        // Unknown ids are dropped, and the valid ones keep their order.
        QTest::newRow("5 with 2 unknown") << u"Mars/Base,Europe/Paris,Asia/Tokyo,Moon/Crater,UTC"_qs
                                          << QStringList{u"Europe/Paris"_qs, u"Asia/Tokyo"_qs, u"UTC"_qs};
        QTest::newRow("empty") << QString() << QStringList{};
        QTest::newRow("all unknown") << u"Mars/Base,Moon/Crater"_qs << QStringList{};
    }

    void shownClockZones()
    {
        QFETCH(QString, raw);
        QStringList ids;
        for (const QTimeZone &zone : PanelFigures::shownClockZones(raw))
            ids.append(QString::fromUtf8(zone.id()));
        QTEST(ids, "zones");
    }

    void placement_data()
    {
        QTest::addColumn<QRect>("icon");
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QList<ScreenArea>>("screens");
        QTest::addColumn<QPoint>("topLeft");

        // The panel is 330 by 600 in every row.
        // One screen with a panel 30 high along its top, another with one 30 high along its bottom.
        const ScreenArea topBar{QRect(0, 0, 1920, 1080), QRect(0, 30, 1920, 1050)};
        // The bottomBar work area stops at 1050; `right` is a 1080-wide screen to the right of it
        // with the same strip.
        const ScreenArea bottomBar{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1050)};
        const ScreenArea right{QRect(1920, 0, 1080, 1080), QRect(1920, 0, 1080, 1050)};
        const QPoint noCursor(-1, -1);

        // The icon's centre x of 912 less half the width, 165, gives 747; y is the work area top
        // of 30 plus 8, below the icon.
        QTest::newRow("icon in the top half: below it, centred")
            << QRect(900, 3, 24, 24) << noCursor << QList<ScreenArea>{topBar} << QPoint(912 - 165, 38);
        // For an icon in the bottom half, the panel's bottom meets the icon's top: 900 − 600 =
        // 300.
        QTest::newRow("icon in the bottom half: above it")
            << QRect(900, 900, 24, 24) << noCursor << QList<ScreenArea>{bottomBar} << QPoint(912 - 165, 900 - 600);
        // 1902 − 165 = 1737 would overrun the screen, so x is held to 1920 − 8 − 330 = 1582.
        QTest::newRow("clamped at the right edge")
            << QRect(1890, 3, 24, 24) << noCursor << QList<ScreenArea>{topBar} << QPoint(1920 - 8 - 330, 38);
        // 16 − 165 is held to 8; placing it above the icon would give 1053 − 600 = 453, held to
        // 1050 − 8 − 600 = 442.
        QTest::newRow("clamped at the left edge")
            << QRect(4, 1053, 24, 24) << noCursor << QList<ScreenArea>{bottomBar} << QPoint(8, 1050 - 8 - 600);
        // A centre y of 510 lies in the top half, so the panel goes below the icon, and the work
        // area's bottom then holds it at 442.
        QTest::newRow("clamped at the bottom edge")
            << QRect(900, 500, 20, 20) << noCursor << QList<ScreenArea>{bottomBar} << QPoint(910 - 165, 1050 - 8 - 600);
        // With no valid icon the cursor is used: it is in the top half, so the panel starts at the
        // cursor's y of 12.
        QTest::newRow("invalid geometry: the cursor, top half")
            << QRect() << QPoint(960, 12) << QList<ScreenArea>{bottomBar} << QPoint(960 - 165, 12);
        // In the bottom half, 1040 − 600 = 440, which is inside the 442 limit.
        QTest::newRow("invalid geometry: the cursor, bottom half")
            << QRect() << QPoint(960, 1040) << QList<ScreenArea>{bottomBar} << QPoint(960 - 165, 440);
        // The right screen's edge at 3000 bounds x: 3000 − 8 − 330 = 2662.
        QTest::newRow("two screens: the icon's screen bounds it")
            << QRect(2970, 1053, 24, 24) << noCursor << QList<ScreenArea>{bottomBar, right}
            << QPoint(3000 - 8 - 330, 1050 - 8 - 600);
        // The cursor at 1915 is on the left screen, so x is held to that screen's limit of 1582
        // and y to 8, and the panel does not cross onto the right screen.
        QTest::newRow("two screens: no spill onto the next screen")
            << QRect() << QPoint(1915, 5) << QList<ScreenArea>{bottomBar, right} << QPoint(1920 - 8 - 330, 8);
        // At 1925 the right screen bounds it: 1760 is held to that screen's left edge plus 8,
        // which is 1928.
        QTest::newRow("two screens: the left edge of the right screen")
            << QRect() << QPoint(1925, 5) << QList<ScreenArea>{bottomBar, right} << QPoint(1920 + 8, 8);
    }

    void placement()
    {
        QFETCH(QRect, icon);
        QFETCH(QPoint, cursor);
        QFETCH(QList<ScreenArea>, screens);
        QTEST(PanelPlacement::topLeft(icon, cursor, screens, QSize(330, 600)), "topLeft");
    }
};

PELMORA_TEST_MAIN(QGuiApplication, TestPanelFigures)
#include "tst_PanelFigures.moc"
