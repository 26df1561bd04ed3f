#pragma once

#include "WeatherValues.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>
#include <stop_token>

// Is it raining at a spot right now, by the latest weather-radar frame? Answers for the five US
// radar regions only. A verdict is yes, no or none; every failure is none, and none changes nothing.
namespace NOAARadar {

struct Region
{
    QString id; // the region's name in the service's paths and layer names
    double west = 0;
    double east = 0;
    double south = 0;
    double north = 0;

    friend bool operator==(const Region &, const Region &) = default;
};

// The first region whose box holds the spot, edges excluded.
std::optional<Region> regionContaining(double latitude, double longitude);

// The frame times the service lists for a region, in its order; empty on any failure.
QCoro::Task<QStringList> fetchRadarTimes(QString regionId, std::stop_token stop = {});

// The frame times of a capabilities document: the first Dimension element's list, split at its
// commas and trimmed; empty when the document is not UTF-8 or has no such element.
QStringList timesFromCapabilities(const QByteArray &document);

// A frame time in the internet date-time form with fractional seconds and a zone; none otherwise.
std::optional<QDateTime> frameTime(const QString &text);

// Looks at the 3 by 3 pixels around the spot in the latest frame, when it is under 20 minutes old.
QCoro::Task<std::optional<bool>> isRainingNow(double latitude, double longitude, std::stop_token stop = {});

// The verdict of one 256 by 256 map tile (an encoded image) at a pixel; none when it does not decode.
std::optional<bool> tileShowsRain(const QByteArray &encodedImage, QPoint pixel);

// On a yes, the dry slots within a quarter hour of now become light rain.
QList<ForecastSlot> boostSlots(QList<ForecastSlot> slots, std::optional<bool> verdict);

} // namespace NOAARadar
