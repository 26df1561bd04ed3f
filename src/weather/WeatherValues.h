#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>

#include <algorithm>
#include <optional>

// The forecast as the rest of the program reads it. Units are the service's defaults: degrees
// Celsius, millimetres, kilometres per hour. Equality is field by field, so a NaN is never equal.

struct CurrentWeather
{
    double temperature = 0;
    int weatherCode = 0;
    bool isDay = true;
    std::optional<double> feelsLike;
    std::optional<int> humidity;
    std::optional<double> windSpeed;
    std::optional<double> windDirection;
    std::optional<double> uvIndex;
    std::optional<double> dewPoint;

    friend bool operator==(const CurrentWeather &, const CurrentWeather &) = default;
};

struct DaySlot
{
    QDateTime date; // local midnight of the calendar day it is at the place
    int weatherCode = 3;
    double high = 0;
    double low = 0;
    double precipitation = 0;
    int probability = 0;
    std::optional<QDateTime> sunrise;
    std::optional<QDateTime> sunset;
    std::optional<double> uvMax;

    friend bool operator==(const DaySlot &, const DaySlot &) = default;
};

struct HourForecast
{
    QDateTime time;
    double temperature = 0;
    int weatherCode = 3;
    int probability = 0;
    bool isDay = true;

    friend bool operator==(const HourForecast &, const HourForecast &) = default;
};

// One quarter hour. It counts as rainy from 0.1 mm.
struct ForecastSlot
{
    QDateTime time;
    double precipitation = 0;
    int weatherCode = 0;
    double windGust = 0;

    friend bool operator==(const ForecastSlot &, const ForecastSlot &) = default;
};

// Element by element: QList's own comparison takes a shared copy as equal, NaNs and all.
template<typename T>
bool elementsEqual(const QList<T> &a, const QList<T> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend());
}

inline bool daySlotsEqual(const QList<DaySlot> &a, const QList<DaySlot> &b)
{
    return elementsEqual(a, b);
}

inline bool hourForecastsEqual(const QList<HourForecast> &a, const QList<HourForecast> &b)
{
    return elementsEqual(a, b);
}

struct Overview
{
    CurrentWeather current;
    QList<DaySlot> days;
    QList<HourForecast> hours;

    friend bool operator==(const Overview &a, const Overview &b)
    {
        return a.current == b.current && daySlotsEqual(a.days, b.days) && hourForecastsEqual(a.hours, b.hours);
    }
};

Q_DECLARE_METATYPE(std::optional<Overview>)
Q_DECLARE_METATYPE(QList<ForecastSlot>)
