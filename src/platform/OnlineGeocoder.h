#pragma once

#include "Geocoder.h"

#include <QDateTime>

// Typed places and suggestions through the Open-Meteo geocoding search; place names for
// coordinates through Nominatim, whose usage policy asks for an identifying User-Agent and at most
// one request a second.
class OnlineGeocoder : public Geocoder
{
public:
    // A text with qualifiers after commas ("Paris, Île-de-France, France", as a picked suggestion
    // reads) finds the places of that name whose regions or country are the qualifiers; when none
    // is, the whole text is searched as it stands.
    QCoro::Task<QList<Placemark>> geocode(QString text) override;
    QCoro::Task<QList<Placemark>> reverseGeocode(Coordinate coordinate) override;
    QCoro::Task<QList<PlaceSuggestion>> suggest(QString text, std::stop_token stop) override;

    static QByteArray userAgent();

    // The places of a search answer, in its order, keeping those that each qualifier names (as a
    // region, a country or a country code, in any letter case); none for an answer that is not one.
    static QList<Placemark> searchResults(const QByteArray &body, const QStringList &qualifiers = {});
    // The populated places of a search answer, in its order: the name over its region and country.
    static QList<PlaceSuggestion> suggestionResults(const QByteArray &body);
    // The place of a reverse answer at `coordinate`; none for an error or an answer that is not one.
    static QList<Placemark> reverseResults(const QByteArray &body, Coordinate coordinate);

private:
    // The body of a search's answer; empty when the search failed.
    static QCoro::Task<QByteArray> search(QString name, int count, std::stop_token stop = {});
    QCoro::Task<> waitForReverseTurn();

    QDateTime m_nextReverseRequest;
};
