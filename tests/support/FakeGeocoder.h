#pragma once

#include "platform/Geocoder.h"

#include <QHash>
#include <QStringList>

// Scripted placemarks; every lookup still suspends once, as a real one would.
class FakeGeocoder : public Geocoder
{
public:
    QCoro::Task<QList<Placemark>> geocode(QString text) override;
    QCoro::Task<QList<Placemark>> reverseGeocode(Coordinate coordinate) override;

    QHash<QString, QList<Placemark>> places; // typed text → placemarks
    QList<Placemark> reverseAnswer;
    QStringList geocodedTexts;
    QList<Coordinate> reverseLookups;
};
