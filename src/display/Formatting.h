#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class QTimeZone;

// Temperatures and times as the user's formats write them: temperatures in the measurement locale,
// times in the time locale (LocaleSource). The locales' rules come from ICU, since QLocale gets the
// weather unit and the 12-hour clock wrong for several locales. What a pair of locales needs is
// worked out once and kept while LocaleSource names them.

// Whether the locale reads weather temperatures in Fahrenheit: 100 °C formatted for weather
// gives 212.
bool localeUsesFahrenheit();
// Whether the locale's own hour pattern carries an AM/PM marker. A locale without an hour
// pattern counts as 24-hour.
bool localeUses12HourClock();

// The temperature in the locale's weather unit, rounded half away from zero, with "°": 21°.
QString temperatureString(double celsius);
// The same temperature in the other unit: 71°F, or 21°C in a Fahrenheit locale.
QString otherUnitString(double celsius);
// A day's high and low: "H 24°  L 13°".
QString highLowText(double highCelsius, double lowCelsius);

// The hour of a forecast hour in the local time zone: 3 PM on a 12-hour clock, 15:00 elsewhere.
QString hourLabel(const QDateTime &date);
// The AM/PM marker of the local time on a 12-hour clock (PM), empty elsewhere.
QString amPmMarker(const QDateTime &date);
// The local hour and minute without any AM/PM marker: 3:05, or 15:05.
QString clockDigits(const QDateTime &date);

// A piece of a formatted time; `amPm` marks the AM/PM marker.
struct TimeRun
{
    QString text;
    bool amPm = false;

    friend bool operator==(const TimeRun &, const TimeRun &) = default;
};

// The time of day in the locale's short style, as it reads in `zone`, in pieces.
QList<TimeRun> shortTimeRuns(const QDateTime &date, const QTimeZone &zone);
// The local time of day in the locale's short style: 3:05 PM.
QString shortTime(const QDateTime &date);
// The same as it reads in `zone`.
QString shortTime(const QDateTime &date, const QTimeZone &zone);
