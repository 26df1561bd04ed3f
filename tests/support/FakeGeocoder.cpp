#include "FakeGeocoder.h"

#include <QCoroTimer>

QCoro::Task<QList<Placemark>> FakeGeocoder::geocode(QString text)
{
    geocodedTexts.append(text);
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return places.value(text);
}

QCoro::Task<QList<Placemark>> FakeGeocoder::reverseGeocode(Coordinate coordinate)
{
    reverseLookups.append(coordinate);
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return reverseAnswer;
}
