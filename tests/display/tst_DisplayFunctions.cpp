/*
 * Tests the display formatting helpers. They cover temperatures in the locale's unit and the other
 * unit, hour labels and their parts, and how the temperature unit and clock style each follow
 * their own locale variables. They also cover weather codes mapped to text and symbols, and the
 * fixed colours and clock palette. A locale is made current through LocaleSource::setCurrent, and
 * cleanup resets it to an empty variable set, so no test function inherits the locale of the one
 * before. The local zone is UTC unless a test changes it, and hoursFollowTheLocalZone sets it back
 * to UTC when done.
 */
#include "TestSupport.h"
#include "display/Colors.h"
#include "display/Conditions.h"
#include "display/Formatting.h"
#include "display/LocaleSource.h"

#include <QTimeZone>

namespace {

// Formats of one locale throughout, as LANG alone sets them.
void useLocale(const QString &name)
{
    // Only LANG is given, so it decides both the temperature unit and the clock style.
    LocaleSource::setCurrent(LocaleSource({{u"LANG"_qs, name}}));
}

QDateTime utc(int year, int month, int day, int hour, int minute)
{
    // Builds an instant in UTC, so rows name their moment apart from the local zone.
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

} // namespace

class TestDisplayFunctions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With the local zone at UTC, hour labels show the UTC times the rows are built from.
    void initTestCase() { setLocalTimeZone("UTC"); }
    // Runs after each test function and clears every locale variable, so locale choices never leak
    // between tests.
    void cleanup() { LocaleSource::setCurrent(LocaleSource(LocaleSource::Variables())); }

    // Each row gives a locale, a temperature in °C, the expected reading in the locale's own unit
    // without a letter, and the reading in the other unit with its letter. Halves round away from
    // zero: 0.5 gives 1, −0.5 gives −1 and 2.5 gives 3. The same holds in Fahrenheit, where 32.9
    // gives 33 and 36.5 gives 37.
    void temperatures_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("celsius");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("other");

        // Fahrenheit locales: 21.4 °C is 70.52 °F, 0.5 is 32.9, −0.5 is 31.1, −0.4 is 31.28, 2.5 is 36.5.
        for (const char *locale : {"en_US", "es_PR"}) {
            const QString name = QString::fromLatin1(locale);
            // For Fahrenheit locales the plain reading is in °F and the other unit is Celsius.
            QTest::addRow("%s 21.4", locale) << name << 21.4 << u"71°"_qs << u"21°C"_qs;
            QTest::addRow("%s 0.5", locale) << name << 0.5 << u"33°"_qs << u"1°C"_qs;
            QTest::addRow("%s -0.5", locale) << name << -0.5 << u"31°"_qs << u"-1°C"_qs;
            QTest::addRow("%s -0.4", locale) << name << -0.4 << u"31°"_qs << u"0°C"_qs;
            QTest::addRow("%s 2.5", locale) << name << 2.5 << u"37°"_qs << u"3°C"_qs;
        }
        // Celsius locales, each with its own minus sign and digits.
        const QString en = u"en_GB"_qs;
        QTest::newRow("en_GB 21.4") << en << 21.4 << u"21°"_qs << u"71°F"_qs;
        QTest::newRow("en_GB 0.5") << en << 0.5 << u"1°"_qs << u"33°F"_qs;
        QTest::newRow("en_GB -0.5") << en << -0.5 << u"-1°"_qs << u"31°F"_qs;
        // −0.4 rounds to zero, and the sign is dropped rather than shown as "-0".
        QTest::newRow("en_GB -0.4 is never minus zero") << en << -0.4 << u"0°"_qs << u"31°F"_qs;
        QTest::newRow("en_GB 2.5") << en << 2.5 << u"3°"_qs << u"37°F"_qs;
        // 1234 °C is 2253.2 °F, and both are grouped in thousands with the locale's separator.
        QTest::newRow("en_GB grouping") << en << 1234.0 << u"1,234°"_qs << u"2,253°F"_qs;
        const QString sv = u"sv_SE"_qs;
        QTest::newRow("sv_SE 21.4") << sv << 21.4 << u"21°"_qs << u"71°F"_qs;
        QTest::newRow("sv_SE 0.5") << sv << 0.5 << u"1°"_qs << u"33°F"_qs;
        // This locale writes the minus as U+2212 rather than a hyphen.
        QTest::newRow("sv_SE -0.5") << sv << -0.5 << u"\u22121°"_qs << u"31°F"_qs;
        QTest::newRow("sv_SE -0.4") << sv << -0.4 << u"0°"_qs << u"31°F"_qs;
        QTest::newRow("sv_SE 2.5") << sv << 2.5 << u"3°"_qs << u"37°F"_qs;
        // This locale groups thousands with a no-break space.
        QTest::newRow("sv_SE grouping") << sv << 1234.0 << u"1\u00A0234°"_qs << u"2\u00A0253°F"_qs;
        const QString ar = u"ar_EG"_qs;
        // This locale uses its own digits, and its negative sign is U+061C followed by a
        // hyphen-minus.
        QTest::newRow("ar_EG 21.4") << ar << 21.4 << u"٢١°"_qs << u"٧١°F"_qs;
        QTest::newRow("ar_EG 0.5") << ar << 0.5 << u"١°"_qs << u"٣٣°F"_qs;
        QTest::newRow("ar_EG -0.5") << ar << -0.5 << u"\u061C-١°"_qs << u"٣١°F"_qs;
        QTest::newRow("ar_EG -0.4") << ar << -0.4 << u"٠°"_qs << u"٣١°F"_qs;
        QTest::newRow("ar_EG 2.5") << ar << 2.5 << u"٣°"_qs << u"٣٧°F"_qs;
        // No whole number to show.
        QTest::newRow("not a number") << en << qQNaN() << u"--°"_qs << u"--°F"_qs;
        // 1e19 is beyond the range of a 64-bit integer, so, like NaN, it has no whole number to
        // show and gives "--".
        QTest::newRow("beyond 64 bits") << en << 1e19 << u"--°"_qs << u"--°F"_qs;
    }

    void temperatures()
    {
        QFETCH(QString, locale);
        QFETCH(double, celsius);
        QFETCH(QString, reading);
        QFETCH(QString, other);
        useLocale(locale);
        QCOMPARE(temperatureString(celsius), reading);
        QCOMPARE(otherUnitString(celsius), other);
    }

    // Each row gives the hour label, the AM/PM marker (empty for 24-hour locales), the time
    // digits, and the short time split into runs, where the flag marks the marker text.
    void hours_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QList<TimeRun>>("shortTime");

        const QDateTime afternoon = utc(2026, 6, 15, 15, 5);
        const QDateTime morning = utc(2026, 6, 15, 9, 0);
        // The narrow no-break space before the marker stays with the digit run.
        QTest::newRow("en_US afternoon") << u"en_US"_qs << afternoon << u"3\u202FPM"_qs << u"PM"_qs << u"3:05"_qs
                                         << QList<TimeRun>{{u"3:05\u202F"_qs, false}, {u"PM"_qs, true}};
        QTest::newRow("en_US morning") << u"en_US"_qs << morning << u"9\u202FAM"_qs << u"AM"_qs << u"9:00"_qs
                                       << QList<TimeRun>{{u"9:00\u202F"_qs, false}, {u"AM"_qs, true}};
        // The marker stands before the hour here.
        QTest::newRow("ko_KR") << u"ko_KR"_qs << afternoon << u"오후 3시"_qs << u"오후"_qs << u"3:05"_qs
                               << QList<TimeRun>{{u"오후"_qs, true}, {u" 3:05"_qs, false}};
        // A 24-hour locale gives no marker and a single run that holds the whole time.
        QTest::newRow("en_GB afternoon") << u"en_GB"_qs << afternoon << u"15:05"_qs << QString()
                                         << u"15:05"_qs << QList<TimeRun>{{u"15:05"_qs, false}};
        QTest::newRow("en_GB morning") << u"en_GB"_qs << morning << u"09:00"_qs << QString() << u"09:00"_qs
                                       << QList<TimeRun>{{u"09:00"_qs, false}};
        // Its own hour pattern holds the literal text 'Uhr' and no marker.
        QTest::newRow("de_DE") << u"de_DE"_qs << morning << u"09:00"_qs << QString() << u"09:00"_qs
                               << QList<TimeRun>{{u"09:00"_qs, false}};
        QTest::newRow("sv_SE") << u"sv_SE"_qs << afternoon << u"15:05"_qs << QString() << u"15:05"_qs
                               << QList<TimeRun>{{u"15:05"_qs, false}};
    }

    void hours()
    {
        QFETCH(QString, locale);
        QFETCH(QDateTime, date);
        QFETCH(QString, label);
        QFETCH(QString, marker);
        QFETCH(QString, digits);
        QFETCH(QList<TimeRun>, shortTime);
        useLocale(locale);
        // A 12-hour clock is expected exactly when the row has a marker.
        QCOMPARE(localeUses12HourClock(), !marker.isEmpty());
        QCOMPARE(hourLabel(date), label);
        QCOMPARE(amPmMarker(date), marker);
        QCOMPARE(clockDigits(date), digits);
        // shortTimeRuns takes the zone explicitly; UTC here matches the local zone set in
        // initTestCase.
        QCOMPARE(shortTimeRuns(date, QTimeZone("UTC")), shortTime);
    }

    // 23:30 UTC is 05:00 the next morning in Kolkata (+5:30) and 18:30 in New York (−5 in
    // January). Tokyo (+9) gives 08:30 even while New York is the local zone.
    void hoursFollowTheLocalZone()
    {
        useLocale(u"en_GB"_qs);
        const QDateTime date = utc(2026, 1, 15, 23, 30);
        setLocalTimeZone("Asia/Kolkata");
        QCOMPARE(hourLabel(date), u"05:00"_qs);
        QCOMPARE(clockDigits(date), u"05:00"_qs);
        QCOMPARE(::shortTime(date), u"05:00"_qs);
        setLocalTimeZone("America/New_York");
        QCOMPARE(hourLabel(date), u"18:30"_qs);
        // A clock's own zone, whatever the local one.
        QCOMPARE(shortTimeRuns(date, QTimeZone("Asia/Tokyo")), (QList<TimeRun>{{u"08:30"_qs, false}}));
        // Restores the local zone that initTestCase set, for the test functions that follow.
        setLocalTimeZone("UTC");
    }

    // The weather unit follows LC_ALL, then LC_MEASUREMENT, then LANG; the clock LC_ALL, then
    // LC_TIME, then LANG. The message language never decides.
    void formatsFollowTheirOwnLocaleVariables_data()
    {
        // Each row gives a set of locale variables and the expected reading of 21.4 °C and of
        // 15:00 UTC.
        QTest::addColumn<LocaleSource::Variables>("variables");
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<QString>("hour");

        // Formats "United Kingdom" with English (US) messages, as GNOME writes them.
        QTest::newRow("British formats, American language")
            << LocaleSource::Variables{{u"LANG"_qs, u"en_US.UTF-8"_qs},
                                       {u"LC_MEASUREMENT"_qs, u"en_GB.UTF-8"_qs},
                                       {u"LC_TIME"_qs, u"en_GB.UTF-8"_qs}}
            << u"21°"_qs << u"15:00"_qs;
        QTest::newRow("American formats, British language")
            << LocaleSource::Variables{{u"LANG"_qs, u"en_GB.UTF-8"_qs},
                                       {u"LC_MEASUREMENT"_qs, u"en_US.UTF-8"_qs},
                                       {u"LC_TIME"_qs, u"en_US.UTF-8"_qs}}
            << u"71°"_qs << u"3\u202FPM"_qs;
        // With LANG alone, both the unit and the clock follow it.
        QTest::newRow("LANG alone") << LocaleSource::Variables{{u"LANG"_qs, u"en_US.UTF-8"_qs}} << u"71°"_qs
                                    << u"3\u202FPM"_qs;
        QTest::newRow("only the unit differs")
            << LocaleSource::Variables{{u"LANG"_qs, u"en_GB.UTF-8"_qs}, {u"LC_MEASUREMENT"_qs, u"en_US.UTF-8"_qs}}
            << u"71°"_qs << u"15:00"_qs;
        // The clock follows LC_TIME while the unit falls back to the German LANG, so 21.4 °C reads
        // as 21°.
        QTest::newRow("only the clock differs")
            << LocaleSource::Variables{{u"LANG"_qs, u"de_DE.UTF-8"_qs}, {u"LC_TIME"_qs, u"en_US.UTF-8"_qs}}
            << u"21°"_qs << u"3\u202FPM"_qs;
        // LC_ALL wins over LANG and over both specific variables.
        QTest::newRow("LC_ALL over everything")
            << LocaleSource::Variables{{u"LC_ALL"_qs, u"en_GB.UTF-8"_qs},
                                       {u"LANG"_qs, u"en_US.UTF-8"_qs},
                                       {u"LC_MEASUREMENT"_qs, u"en_US.UTF-8"_qs},
                                       {u"LC_TIME"_qs, u"en_US.UTF-8"_qs}}
            << u"21°"_qs << u"15:00"_qs;
        // An empty LC_ALL is skipped. The unit then comes from LC_MEASUREMENT (71°) and the clock
        // from LANG (15:00).
        QTest::newRow("empty LC_ALL counts as unset")
            << LocaleSource::Variables{{u"LC_ALL"_qs, QString()},
                                       {u"LANG"_qs, u"en_GB.UTF-8"_qs},
                                       {u"LC_MEASUREMENT"_qs, u"en_US.UTF-8"_qs}}
            << u"71°"_qs << u"15:00"_qs;
        // LC_MESSAGES and LANGUAGE are ignored, so the British LANG decides both.
        QTest::newRow("messages play no part")
            << LocaleSource::Variables{{u"LANG"_qs, u"en_GB.UTF-8"_qs},
                                       {u"LC_MESSAGES"_qs, u"en_US.UTF-8"_qs},
                                       {u"LANGUAGE"_qs, u"en_US:en"_qs}}
            << u"21°"_qs << u"15:00"_qs;
        // The codeset and the @modifier are stripped before the locale is read: es_PR still means
        // Fahrenheit and sv_SE a 24-hour clock, while LANG C is not reached.
        QTest::newRow("codeset and modifier")
            << LocaleSource::Variables{{u"LANG"_qs, u"C.UTF-8"_qs}, {u"LC_MEASUREMENT"_qs, u"es_PR.UTF-8@euro"_qs},
                                       {u"LC_TIME"_qs, u"sv_SE.ISO-8859-1"_qs}}
            << u"71°"_qs << u"15:00"_qs;
    }

    void formatsFollowTheirOwnLocaleVariables()
    {
        QFETCH(LocaleSource::Variables, variables);
        QFETCH(QString, temperature);
        QFETCH(QString, hour);
        LocaleSource::setCurrent(LocaleSource(variables));
        QCOMPARE(temperatureString(21.4), temperature);
        QCOMPARE(hourLabel(utc(2026, 6, 15, 15, 0)), hour);
        // A 12-hour clock is expected exactly when the hour label ends in PM.
        QCOMPARE(localeUses12HourClock(), hour.endsWith(u"PM"));
    }

    // Each row gives a weather code, its text, and its symbol by day and by night. Only codes 0 to
    // 2 have a different night symbol. Every code not listed by range falls back to Cloudy.
    void conditions_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("night");

        // Rows are named by their code, so a failure shows which code broke.
        const auto row = [](int code, const char *text, const char *day, const char *night) {
            QTest::addRow("%d", code) << code << QString::fromUtf8(text) << QString::fromUtf8(day) << QString::fromUtf8(night);
        };
        row(0, "Clear", "sun.max.fill", "moon.stars.fill");
        row(1, "Mostly clear", "cloud.sun.fill", "cloud.moon.fill");
        row(2, "Partly cloudy", "cloud.sun.fill", "cloud.moon.fill");
        row(3, "Cloudy", "cloud.fill", "cloud.fill");
        for (int code : {45, 48})
            row(code, "Fog", "cloud.fog.fill", "cloud.fog.fill");
        for (int code : {51, 52, 54, 56, 57})
            row(code, "Drizzle", "cloud.drizzle.fill", "cloud.drizzle.fill");
        for (int code : {61, 63, 80, 81})
            row(code, "Rain", "cloud.rain.fill", "cloud.rain.fill");
        for (int code : {65, 82})
            row(code, "Heavy rain", "cloud.heavyrain.fill", "cloud.heavyrain.fill");
        for (int code : {66, 67})
            row(code, "Freezing rain", "cloud.sleet.fill", "cloud.sleet.fill");
        for (int code : {71, 72, 74, 76, 77, 85, 86})
            row(code, "Snow", "cloud.snow.fill", "cloud.snow.fill");
        for (int code : {95, 97, 98, 99})
            row(code, "Thunderstorms", "cloud.bolt.rain.fill", "cloud.bolt.rain.fill");
        // Outside every range, and the gaps between them.
        for (int code : {-1, 4, 44, 46, 47, 50, 58, 60, 62, 64, 68, 70, 78, 79, 83, 84, 87, 94, 100, 1000})
            row(code, "Cloudy", "cloud.fill", "cloud.fill");
    }

    void conditions()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(QString, day);
        QFETCH(QString, night);
        QCOMPARE(conditionText(code), text);
        QCOMPARE(conditionSymbol(code, true), day);
        // The flag chooses the day symbol when true and the night symbol when false.
        QCOMPARE(conditionSymbol(code, false), night);
    }

    void colours()
    {
        // Expected colours are built through the same float conversion, so QCOMPARE matches them
        // exactly.
        const auto rgb = [](double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b)); };
        QCOMPARE(accentBlue(), rgb(0.361, 0.616, 1.0));
        QCOMPARE(deepBlue(), rgb(0.184, 0.455, 0.918));
        QCOMPARE(nightNavy(), rgb(0.05, 0.08, 0.16));
        QCOMPARE(navyText(), rgb(0.04, 0.06, 0.13));
        const QList<QColor> palette{accentBlue(), rgb(1.0, 0.55, 0.45), rgb(1.0, 0.71, 0.28),
                                    rgb(0.4, 0.85, 0.7), rgb(0.7, 0.6, 1.0), rgb(0.9, 0.8, 0.6)};
        // The palette has six colours and starts with accentBlue.
        QCOMPARE(clockPalette(), palette);
        // The seventh clock starts the palette again.
        QCOMPARE(clockColor(1), palette[1]);
        // Clock colours repeat every six: index 6 gives palette[0] and 11 gives palette[5].
        QCOMPARE(clockColor(6), accentBlue());
        QCOMPARE(clockColor(11), palette[5]);
    }
};

// Only plain functions are tested, so QCoreApplication suffices.
PELMORA_TEST_MAIN(QCoreApplication, TestDisplayFunctions)
#include "tst_DisplayFunctions.moc"
