#pragma once

#include "pictures/Painting.h"
#include "platform/Coordinate.h"
#include "weather/WeatherValues.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// How well a picture's own sky, light and season suit the weather now.
namespace WeatherMatch {

struct Now
{
    QString sky;    // "clear", "partly", "overcast", "fog", "rain", "storm", "snow" or "wind"
    QString light;  // "day", "night" or "golden"
    QString season; // "spring", "summer", "autumn" or "winter"

    friend bool operator==(const Now &, const Now &) = default;
};

// The words for a forecast at a moment, at a place (seasons turn round south of the equator).
Now describe(const Overview &overview, const QList<ForecastSlot> &slots, std::optional<Coordinate> location,
             const QDateTime &at);

double skyAffinity(const QString &pictureSky, const QString &wantedSky);
double matchScore(const QString &sky, const QString &light, const QString &season, const Now &now);

// One of the best-matching pictures, chosen by `seed` among at most `poolSize` of them.
std::optional<Painting> pickPainting(const QList<Painting> &list, const Now &now, qint64 seed, qint64 poolSize);

} // namespace WeatherMatch
