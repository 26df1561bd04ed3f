#pragma once

#include "Coordinate.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

struct Placemark
{
    std::optional<Coordinate> location;
    QString locality;
    QString name;
};

// Place names for coordinates and coordinates for typed places. A failed lookup gives no
// placemarks; it never throws.
class Geocoder
{
public:
    virtual ~Geocoder() = default;

    virtual QCoro::Task<QList<Placemark>> geocode(QString text) = 0;
    virtual QCoro::Task<QList<Placemark>> reverseGeocode(Coordinate coordinate) = 0;
};
