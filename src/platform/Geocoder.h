#pragma once

#include "Coordinate.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>
#include <stop_token>

struct Placemark
{
    std::optional<Coordinate> location;
    QString locality;
    QString name;
};

// A populated place offered while the user types a city: "Paris" over "Île-de-France, France".
struct PlaceSuggestion
{
    QString title;
    QString subtitle;

    friend bool operator==(const PlaceSuggestion &, const PlaceSuggestion &) = default;
};

// Place names for coordinates, coordinates for typed places, and places for a text being typed.
// A failed lookup gives no placemarks or suggestions; it never throws.
class Geocoder
{
public:
    virtual ~Geocoder() = default;

    virtual QCoro::Task<QList<Placemark>> geocode(QString text) = 0;
    virtual QCoro::Task<QList<Placemark>> reverseGeocode(Coordinate coordinate) = 0;
    // Populated places whose names match the text, best first. A stop request abandons the
    // search, which then gives none.
    virtual QCoro::Task<QList<PlaceSuggestion>> suggest(QString text, std::stop_token stop) = 0;
};
