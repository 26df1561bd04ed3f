#pragma once

#include "Geocoder.h"

#include <QDateTime>

// Typed places through the Open-Meteo geocoding search; place names for coordinates through
// Nominatim, whose usage policy asks for an identifying User-Agent and at most one request a second.
class OnlineGeocoder : public Geocoder
{
public:
    QCoro::Task<QList<Placemark>> geocode(QString text) override;
    QCoro::Task<QList<Placemark>> reverseGeocode(Coordinate coordinate) override;

    static QByteArray userAgent();

    // The places of a search answer, in its order; none for an answer that is not one.
    static QList<Placemark> searchResults(const QByteArray &body);
    // The place of a reverse answer at `coordinate`; none for an error or an answer that is not one.
    static QList<Placemark> reverseResults(const QByteArray &body, Coordinate coordinate);

private:
    QCoro::Task<> waitForReverseTurn();

    QDateTime m_nextReverseRequest;
};
