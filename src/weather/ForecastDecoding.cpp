/*
 * Turns the forecast service's JSON answers into the app's weather values and throws a DecodeError
 * at the first bad key. Every read goes through present, which tells an absent or null key apart
 * from one of the wrong type; required also fails on absence, and entries applies the same type
 * check to each array element while keeping null elements as empty entries. decodeForecast reads
 * the offset first, then current, the optional hourly block and daily; decodeMinutely reads only
 * the minutely_15 block. Per-slot arrays are matched to the time array by index, so an array
 * shorter than the times only leaves defaults in the slots past its end.
 */
#include "ForecastDecoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace ForecastDecoding {

namespace {

// Equals 18 × 3600 = 64800 seconds either side of UTC; makeDays adds this offset plus twelve hours
// to each day's time.
constexpr int maxUtcOffsetSeconds = 18 * 3600;

// The message names the key and the problem: fail("is_day", "is missing") gives: forecast answer:
// "is_day" is missing. It throws, so callers need no value after it.
[[noreturn]] void fail(const QString &key, const char *problem)
{
    throw DecodeError(QStringLiteral("forecast answer: \"%1\" %2").arg(key, QLatin1String(problem)).toStdString());
}

// Only JSON numbers with no fractional part that fit in an int pass, so 3.0 passes while 3.5 or
// 3e10 fail; toInt can then read the value without loss.
bool isInteger(const QJsonValue &v)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    return std::trunc(d) == d && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max();
}

// isNumber takes any JSON number, whole or fractional.
bool isNumber(const QJsonValue &v) { return v.isDouble(); }
bool isObject(const QJsonValue &v) { return v.isObject(); }
bool isArray(const QJsonValue &v) { return v.isArray(); }

// The value under `key` when it is there and not null; of the wrong type, it fails the answer.
std::optional<QJsonValue> present(const QJsonObject &object, const QString &key, bool (*accept)(const QJsonValue &))
{
    const QJsonValue v = object.value(key);
    // Absent and null are treated alike, so a key the service writes as null counts as not given.
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    // A present value of the wrong type fails the answer even where the key is optional.
    if (!accept(v))
        fail(key, "has the wrong type");
    return v;
}

QJsonValue required(const QJsonObject &object, const QString &key, bool (*accept)(const QJsonValue &))
{
    // A wrong type already throws inside present with its own message, so only absence or null
    // reaches the missing message.
    const std::optional<QJsonValue> v = present(object, key, accept);
    if (!v)
        fail(key, "is missing");
    return *v;
}

QJsonObject requiredObject(const QJsonObject &object, const QString &key)
{
    return required(object, key, isObject).toObject();
}

double requiredNumber(const QJsonObject &object, const QString &key)
{
    return required(object, key, isNumber).toDouble();
}

int requiredInteger(const QJsonObject &object, const QString &key)
{
    return required(object, key, isInteger).toInt();
}

std::optional<double> optionalNumber(const QJsonObject &object, const QString &key)
{
    // Empty for absent or null; a value of the wrong type still throws.
    const std::optional<QJsonValue> v = present(object, key, isNumber);
    return v ? std::optional(v->toDouble()) : std::nullopt;
}

std::optional<int> optionalInteger(const QJsonObject &object, const QString &key)
{
    const std::optional<QJsonValue> v = present(object, key, isInteger);
    return v ? std::optional(v->toInt()) : std::nullopt;
}

QDateTime unixTime(double seconds)
{
    // Fractional seconds are rounded to the nearest millisecond, halves away from zero: 1.2345
    // seconds becomes 1235 ms, in UTC.
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000), Qt::UTC);
}

// An array whose entries may be null; `accept` says whether a present entry has the right type.
template<typename T>
QList<std::optional<T>> entries(const QJsonArray &array, const QString &key, bool (*accept)(const QJsonValue &))
{
    QList<std::optional<T>> out;
    out.reserve(array.size());
    for (const QJsonValue &v : array) {
        if (v.isNull()) {
            out.append(std::nullopt);
            continue;
        }
        // One entry of the wrong type fails the whole answer, not just its slot.
        if (!accept(v))
            fail(key, "holds an entry of the wrong type");
        // The element type picks the conversion at compile time; for int, isInteger has already
        // checked that toInt loses nothing.
        if constexpr (std::is_same_v<T, int>)
            out.append(v.toInt());
        else
            out.append(v.toDouble());
    }
    return out;
}

QJsonArray requiredArray(const QJsonObject &object, const QString &key)
{
    return required(object, key, isArray).toArray();
}

QList<std::optional<double>> numbers(const QJsonObject &object, const QString &key)
{
    return entries<double>(requiredArray(object, key), key, isNumber);
}

QList<std::optional<int>> integers(const QJsonObject &object, const QString &key)
{
    return entries<int>(requiredArray(object, key), key, isInteger);
}

// A key that may be absent or null as a whole: then every entry is absent.
QList<std::optional<double>> optionalNumbers(const QJsonObject &object, const QString &key)
{
    // An absent or null array gives an empty list, so at() returns nothing for every index; a
    // present array is read again by numbers, which checks each entry.
    if (!present(object, key, isArray))
        return {};
    return numbers(object, key);
}

QList<QDateTime> times(const QJsonObject &object, const QString &key)
{
    QList<QDateTime> out;
    for (const auto &entry : numbers(object, key)) {
        // Unlike other arrays, a null time fails the answer, because every slot is built from its
        // time.
        if (!entry)
            fail(key, "holds a null time");
        out.append(unixTime(*entry));
    }
    return out;
}

template<typename T>
std::optional<T> at(const QList<std::optional<T>> &list, qsizetype index)
{
    // An index past the end of a shorter array gives nothing, so the caller's value_or supplies
    // the default: with three highs and five times, days 3 and 4 get a high of 0.
    return index < list.size() ? list[index] : std::nullopt;
}

CurrentWeather makeCurrent(const QJsonObject &current)
{
    CurrentWeather c;
    c.temperature = requiredNumber(current, QStringLiteral("temperature_2m"));
    c.weatherCode = requiredInteger(current, QStringLiteral("weather_code"));
    // Day only when is_day is exactly 1; 0 or any other integer counts as night.
    c.isDay = requiredInteger(current, QStringLiteral("is_day")) == 1;
    c.feelsLike = optionalNumber(current, QStringLiteral("apparent_temperature"));
    c.humidity = optionalInteger(current, QStringLiteral("relative_humidity_2m"));
    c.windSpeed = optionalNumber(current, QStringLiteral("wind_speed_10m"));
    c.windDirection = optionalNumber(current, QStringLiteral("wind_direction_10m"));
    c.uvIndex = optionalNumber(current, QStringLiteral("uv_index"));
    c.dewPoint = optionalNumber(current, QStringLiteral("dew_point_2m"));
    return c;
}

// Each day is dated at local midnight of the calendar day it is at the place. The service gives
// the place's midnight, and its offset as of now: after a daylight-saving change at the place
// the sum lands an hour or so off midnight, so it is rounded to the nearest day. Dating by
// calendar day, not by a fixed shift, also keeps the days right across a change here. Where the
// clocks skip midnight, the day starts at the first time it has.
QList<DaySlot> makeDays(const QJsonObject &daily, int utcOffsetSeconds)
{
    const QList<QDateTime> time = times(daily, QStringLiteral("time"));
    const auto code = integers(daily, QStringLiteral("weather_code"));
    const auto high = numbers(daily, QStringLiteral("temperature_2m_max"));
    const auto low = numbers(daily, QStringLiteral("temperature_2m_min"));
    const auto precipitation = numbers(daily, QStringLiteral("precipitation_sum"));
    const auto probability = integers(daily, QStringLiteral("precipitation_probability_max"));
    const auto sunrise = optionalNumbers(daily, QStringLiteral("sunrise"));
    const auto sunset = optionalNumbers(daily, QStringLiteral("sunset"));
    const auto uvMax = optionalNumbers(daily, QStringLiteral("uv_index_max"));

    QList<DaySlot> days;
    for (qsizetype i = 0; i < time.size(); ++i) {
        DaySlot day;
        // Twelve hours are added so the sum lands near midday, away from any date edge: a place at
        // UTC+2 whose midnight is 22:00 UTC the evening before gives 22:00 + 2 h + 12 h = 12:00
        // UTC on the place's own date, and an hour's drift either way keeps that date.
        const QDate placeDate = time[i].addSecs(utcOffsetSeconds + 12 * 3600).date();
        day.date = placeDate.startOfDay(Qt::LocalTime);
        // Missing or null entries take defaults: weather code 3, zero for amounts and chances;
        // sunrise, sunset and uvMax stay unset instead.
        day.weatherCode = at(code, i).value_or(3);
        day.high = at(high, i).value_or(0);
        day.low = at(low, i).value_or(0);
        day.precipitation = at(precipitation, i).value_or(0);
        day.probability = at(probability, i).value_or(0);
        if (const auto t = at(sunrise, i))
            day.sunrise = unixTime(*t);
        if (const auto t = at(sunset, i))
            day.sunset = unixTime(*t);
        day.uvMax = at(uvMax, i);
        days.append(day);
    }
    return days;
}

QList<HourForecast> makeHours(const QJsonObject &hourly)
{
    const QList<QDateTime> time = times(hourly, QStringLiteral("time"));
    const auto temperature = numbers(hourly, QStringLiteral("temperature_2m"));
    const auto code = integers(hourly, QStringLiteral("weather_code"));
    const auto probability = integers(hourly, QStringLiteral("precipitation_probability"));
    const auto isDay = integers(hourly, QStringLiteral("is_day"));

    QList<HourForecast> hours;
    for (qsizetype i = 0; i < time.size(); ++i) {
        // An hour without an is_day entry counts as day; a missing weather code becomes 3.
        hours.append({time[i], at(temperature, i).value_or(0), at(code, i).value_or(3),
                      at(probability, i).value_or(0), at(isDay, i).value_or(1) == 1});
    }
    return hours;
}

QJsonObject rootObject(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // Bytes that do not parse, or that parse to an array or a scalar, fail before any key is read.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw DecodeError("forecast answer: not a JSON object");
    return document.object();
}

} // namespace

Overview decodeForecast(const QByteArray &body)
{
    const QJsonObject root = rootObject(body);
    const int utcOffset = requiredInteger(root, QStringLiteral("utc_offset_seconds"));
    // No place on Earth is further than this from UTC; the day arithmetic relies on it.
    if (utcOffset < -maxUtcOffsetSeconds || utcOffset > maxUtcOffsetSeconds)
        fail(QStringLiteral("utc_offset_seconds"), "is beyond 18 hours");
    Overview overview;
    overview.current = makeCurrent(requiredObject(root, QStringLiteral("current")));
    // An absent or null hourly leaves hours empty; a present hourly of another type fails the
    // answer.
    if (const auto hourly = present(root, QStringLiteral("hourly"), isObject))
        overview.hours = makeHours(hourly->toObject());
    overview.days = makeDays(requiredObject(root, QStringLiteral("daily")), utcOffset);
    return overview;
}

QList<ForecastSlot> decodeMinutely(const QByteArray &body)
{
    // A missing precipitation, weather_code or wind_gusts_10m array fails the answer, while short
    // or null entries become 0, a weather code of 0 included.
    const QJsonObject minutely = requiredObject(rootObject(body), QStringLiteral("minutely_15"));
    const QList<QDateTime> time = times(minutely, QStringLiteral("time"));
    const auto precipitation = numbers(minutely, QStringLiteral("precipitation"));
    const auto code = integers(minutely, QStringLiteral("weather_code"));
    const auto gust = numbers(minutely, QStringLiteral("wind_gusts_10m"));

    QList<ForecastSlot> slots;
    for (qsizetype i = 0; i < time.size(); ++i)
        slots.append({time[i], at(precipitation, i).value_or(0), at(code, i).value_or(0), at(gust, i).value_or(0)});
    return slots;
}

} // namespace ForecastDecoding
