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
// so the offset at that instant is all of the zone that matters. No formatter, no text.
QString format(icu::DateFormat *formatter, const QDateTime &date, int offsetSeconds, icu::FieldPositionIterator *fields = nullptr)
{
    if (!formatter)
        return {};
    formatter->adoptTimeZone(new icu::SimpleTimeZone(offsetSeconds * 1000, u"Pelmora"));
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text;
    formatter->format(UDate(date.toMSecsSinceEpoch()), text, fields, status);
    return U_SUCCESS(status) ? fromICU(text) : QString();
}

std::unique_ptr<icu::DateFormat> patternFormat(const icu::UnicodeString &pattern, const icu::Locale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status))
        return nullptr;
    return formatter;
}

// What the formats of one pair of locales need, worked out once: ICU takes milliseconds to make a
// pattern generator or a formatter, and every redraw formats temperatures and times.
class LocaleFormats
{
public:
    LocaleFormats(const QLocale &measurement, const QLocale &time)
        : m_measurement(measurement)
        , m_time(time)
        , m_integers(icu::number::NumberFormatter::withLocale(icuLocale(measurement)))
    {
        const icu::Locale units = icuLocale(measurement);
        UErrorCode status = U_ZERO_ERROR;
        // The weather unit: 100 °C formatted for weather gives 212 where it is Fahrenheit.
        const icu::UnicodeString hundred =
            icu::number::NumberFormatter::forSkeleton(u"unit/celsius usage/weather unit-width-full-name group-off", status)
                .locale(units)
                .formatDouble(100, status)
                .toString(status);
        m_fahrenheit = U_SUCCESS(status) && fromICU(hundred).contains(QLatin1String("212"));

        const icu::Locale clock = icuLocale(time);
        status = U_ZERO_ERROR;
        const std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(clock, status));
        if (U_SUCCESS(status) && generator) {
            m_twelveHour = uses12HourClock(generator.get());
            // On a 12-hour clock the hour pattern already holds the abbreviated marker.
            const icu::UnicodeString hour = m_twelveHour
                ? generator->getBestPattern(u"j", status)
                : generator->getBestPattern(u"HHmm", UDATPG_MATCH_HOUR_FIELD_LENGTH, status);
            if (U_SUCCESS(status))
                m_hour = patternFormat(hour, clock);
            status = U_ZERO_ERROR;
            const icu::UnicodeString digits = generator->getBestPattern(u"jmm", status);
            if (U_SUCCESS(status))
                m_digits = patternFormat(withoutDayPeriod(digits), clock);
        }
        if (m_twelveHour)
            m_marker = patternFormat(u"a", clock);
        m_shortTime.reset(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, clock));
    }

    // The formats of LocaleSource::current(), made again only when it names other locales.
    static LocaleFormats &current()
    {
        // One set per thread, since an ICU formatter serves one thread at a time.
        thread_local std::unique_ptr<LocaleFormats> formats;
        const LocaleSource source = LocaleSource::current();
        if (!formats || formats->m_measurement != source.measurement() || formats->m_time != source.time())
            formats = std::make_unique<LocaleFormats>(source.measurement(), source.time());
        return *formats;
    }

    bool fahrenheit() const { return m_fahrenheit; }
    bool twelveHour() const { return m_twelveHour; }

    // The integer in the locale's digits, minus sign and grouping.
    QString integer(qint64 value) const
    {
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString text = m_integers.formatInt(value, status).toString(status);
        return U_SUCCESS(status) ? fromICU(text) : QString::number(value);
    }

    // The hour of a forecast hour; absent when the locale has no hour pattern.
    icu::DateFormat *hour() const { return m_hour.get(); }
    // The AM/PM marker alone; absent on a 24-hour clock.
    icu::DateFormat *marker() const { return m_marker.get(); }
    // Hour and minute without the marker.
    icu::DateFormat *digits() const { return m_digits.get(); }
    icu::DateFormat *shortTime() const { return m_shortTime.get(); }

private:
    QLocale m_measurement;
    QLocale m_time;
    icu::number::LocalizedNumberFormatter m_integers;
    bool m_fahrenheit = false;
    bool m_twelveHour = false;
    std::unique_ptr<icu::DateFormat> m_hour;
    std::unique_ptr<icu::DateFormat> m_marker;
    std::unique_ptr<icu::DateFormat> m_digits;
    std::unique_ptr<icu::DateFormat> m_shortTime;
};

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
    return LocaleFormats::current().integer(*degrees) + degreeSign + unit;
}

double toFahrenheit(double celsius)
{
    return celsius * 9 / 5 + 32;
}

QList<TimeRun> shortTimeRunsAt(const QDateTime &date, int offsetSeconds)
{
    icu::FieldPositionIterator fields;
    const QString text = format(LocaleFormats::current().shortTime(), date, offsetSeconds, &fields);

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

QString joined(const QList<TimeRun> &runs)
{
    QString text;
    for (const TimeRun &run : runs)
        text += run.text;
    return text;
}

} // namespace

bool localeUsesFahrenheit()
{
    return LocaleFormats::current().fahrenheit();
}

bool localeUses12HourClock()
{
    return LocaleFormats::current().twelveHour();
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

QString highLowText(double highCelsius, double lowCelsius)
{
    return QStringLiteral("H %1  L %2").arg(temperatureString(highCelsius), temperatureString(lowCelsius));
}

QString hourLabel(const QDateTime &date)
{
    return format(LocaleFormats::current().hour(), date, localOffsetSeconds(date));
}

QString amPmMarker(const QDateTime &date)
{
    return format(LocaleFormats::current().marker(), date, localOffsetSeconds(date));
}

QString clockDigits(const QDateTime &date)
{
    return format(LocaleFormats::current().digits(), date, localOffsetSeconds(date));
}

QList<TimeRun> shortTimeRuns(const QDateTime &date, const QTimeZone &zone)
{
    return shortTimeRunsAt(date, zone.offsetFromUtc(date));
}

QString shortTime(const QDateTime &date)
{
    return joined(shortTimeRunsAt(date, localOffsetSeconds(date)));
}

QString shortTime(const QDateTime &date, const QTimeZone &zone)
{
    return joined(shortTimeRuns(date, zone));
}
