#include "Formatting.h"

#include "LocaleSource.h"

#include <QLocale>
#include <QTimeZone>

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/fpositer.h>
#include <unicode/numberformatter.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>

#include <cmath>
#include <memory>
#include <optional>

namespace {

constexpr QChar degreeSign = u'°';

QString fromICU(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

icu::Locale icuLocale(const QLocale &locale)
{
    // Qt's tag leaves out a language's usual territory ("en" for en_US); ICU needs it for the
    // regional preferences, the weather unit among them.
    QString tag = locale.bcp47Name();
    const QString territory = QLocale::territoryToCode(locale.territory());
    if (!territory.isEmpty() && !tag.split(u'-').contains(territory))
        tag += u'-' + territory;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale result = icu::Locale::forLanguageTag(tag.toStdString(), status);
    return U_SUCCESS(status) ? result : icu::Locale::getRoot();
}

// The temperature, its unit and its digits, as one reading.
icu::Locale measurementLocale()
{
    return icuLocale(LocaleSource::current().measurement());
}

icu::Locale timeLocale()
{
    return icuLocale(LocaleSource::current().time());
}

std::unique_ptr<icu::DateTimePatternGenerator> patternGenerator(const icu::Locale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return nullptr;
    return generator;
}

bool isDayPeriodField(UChar letter)
{
    return letter == u'a' || letter == u'b' || letter == u'B';
}

// Whether a date pattern has a field of the letter; quoted text is literal, not a field.
bool hasField(const icu::UnicodeString &pattern, UChar letter)
{
    bool quoted = false;
    for (int32_t i = 0; i < pattern.length(); ++i) {
        const UChar c = pattern.charAt(i);
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == letter)
            return true;
    }
    return false;
}

bool uses12HourClock(icu::DateTimePatternGenerator *generator)
{
    if (!generator)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString pattern = generator->getBestPattern(u"j", status);
    return U_SUCCESS(status) && hasField(pattern, u'a');
}

bool isPatternSpace(UChar c)
{
    return c == u' ' || c == u'\u00A0' || c == u'\u202F';
}

// The pattern without its day-period fields, and without the spaces they leave at either end.
icu::UnicodeString withoutDayPeriod(const icu::UnicodeString &pattern)
{
    icu::UnicodeString kept;
    bool quoted = false;
    for (int32_t i = 0; i < pattern.length(); ++i) {
        const UChar c = pattern.charAt(i);
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || !isDayPeriodField(c))
            kept.append(c);
    }
    int32_t begin = 0;
    int32_t end = kept.length();
    while (begin < end && isPatternSpace(kept.charAt(begin)))
        ++begin;
    while (end > begin && isPatternSpace(kept.charAt(end - 1)))
        --end;
    return kept.retainBetween(begin, end);
}

int localOffsetSeconds(const QDateTime &date)
{
    return date.toLocalTime().offsetFromUtc();
}

// Formats `date` as it reads at a fixed offset from UTC: only times of day are formatted here,
// so the offset at that instant is all of the zone that matters.
QString format(icu::DateFormat &formatter, const QDateTime &date, int offsetSeconds, icu::FieldPositionIterator *fields = nullptr)
{
    formatter.adoptTimeZone(new icu::SimpleTimeZone(offsetSeconds * 1000, u"Pelmora"));
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text;
    formatter.format(UDate(date.toMSecsSinceEpoch()), text, fields, status);
    return U_SUCCESS(status) ? fromICU(text) : QString();
}

QString formatPattern(const icu::UnicodeString &pattern, const icu::Locale &locale, const QDateTime &date)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(pattern, locale, status);
    if (U_FAILURE(status))
        return {};
    return format(formatter, date, localOffsetSeconds(date));
}

// The whole number nearest the value, halves away from zero, when it is one that a 64-bit
// integer holds.
std::optional<qint64> roundedDegrees(double value)
{
    const double rounded = std::round(value);
    const double limit = std::ldexp(1.0, 63);
    if (!std::isfinite(rounded) || rounded < -limit || rounded >= limit)
        return std::nullopt;
    return qint64(rounded);
}

// The integer in the locale's digits, minus sign and grouping, then "°" and the unit, if any.
QString degreesText(double value, const QString &unit)
{
    const std::optional<qint64> degrees = roundedDegrees(value);
    if (!degrees)
        return QStringLiteral("--") + degreeSign + unit;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString number =
        icu::number::NumberFormatter::withLocale(measurementLocale()).formatInt(*degrees, status).toString(status);
    const QString digits = U_SUCCESS(status) ? fromICU(number) : QString::number(*degrees);
    return digits + degreeSign + unit;
}

double toFahrenheit(double celsius)
{
    return celsius * 9 / 5 + 32;
}

QList<TimeRun> shortTimeRunsAt(const QDateTime &date, int offsetSeconds)
{
    std::unique_ptr<icu::DateFormat> formatter(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, timeLocale()));
    if (!formatter)
        return {};
    icu::FieldPositionIterator fields;
    const QString text = format(*formatter, date, offsetSeconds, &fields);

    QList<TimeRun> runs;
    int32_t done = 0;
    icu::FieldPosition field;
    while (fields.next(field)) {
        if (field.getField() != UDAT_AM_PM_FIELD)
            continue;
        if (field.getBeginIndex() > done)
            runs.append({text.mid(done, field.getBeginIndex() - done), false});
        runs.append({text.mid(field.getBeginIndex(), field.getEndIndex() - field.getBeginIndex()), true});
        done = field.getEndIndex();
    }
    if (done < text.size())
        runs.append({text.mid(done), false});
    return runs;
}

} // namespace

bool localeUsesFahrenheit()
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text =
        icu::number::NumberFormatter::forSkeleton(u"unit/celsius usage/weather unit-width-full-name group-off", status)
            .locale(measurementLocale())
            .formatDouble(100, status)
            .toString(status);
    return U_SUCCESS(status) && fromICU(text).contains(QLatin1String("212"));
}

bool localeUses12HourClock()
{
    return uses12HourClock(patternGenerator(timeLocale()).get());
}

QString temperatureString(double celsius)
{
    return degreesText(localeUsesFahrenheit() ? toFahrenheit(celsius) : celsius, {});
}

QString otherUnitString(double celsius)
{
    if (localeUsesFahrenheit())
        return degreesText(celsius, QStringLiteral("C"));
    return degreesText(toFahrenheit(celsius), QStringLiteral("F"));
}

QString hourLabel(const QDateTime &date)
{
    const icu::Locale locale = timeLocale();
    const auto generator = patternGenerator(locale);
    if (!generator)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    // In a 12-hour locale the hour pattern already holds the abbreviated marker.
    const icu::UnicodeString pattern = uses12HourClock(generator.get())
        ? generator->getBestPattern(u"j", status)
        : generator->getBestPattern(u"HHmm", UDATPG_MATCH_HOUR_FIELD_LENGTH, status);
    if (U_FAILURE(status))
        return {};
    return formatPattern(pattern, locale, date);
}

QString amPmMarker(const QDateTime &date)
{
    const icu::Locale locale = timeLocale();
    if (!uses12HourClock(patternGenerator(locale).get()))
        return {};
    return formatPattern(u"a", locale, date);
}

QString clockDigits(const QDateTime &date)
{
    const icu::Locale locale = timeLocale();
    const auto generator = patternGenerator(locale);
    if (!generator)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString pattern = generator->getBestPattern(u"jmm", status);
    if (U_FAILURE(status))
        return {};
    return formatPattern(withoutDayPeriod(pattern), locale, date);
}

QList<TimeRun> shortTimeRuns(const QDateTime &date, const QTimeZone &zone)
{
    return shortTimeRunsAt(date, zone.offsetFromUtc(date));
}

namespace {

QString joined(const QList<TimeRun> &runs)
{
    QString text;
    for (const TimeRun &run : runs)
        text += run.text;
    return text;
}

} // namespace

QString shortTime(const QDateTime &date)
{
    return joined(shortTimeRunsAt(date, localOffsetSeconds(date)));
}

QString shortTime(const QDateTime &date, const QTimeZone &zone)
{
    return joined(shortTimeRuns(date, zone));
}
