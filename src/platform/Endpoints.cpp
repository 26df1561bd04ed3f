/*
 * Reads each service address from the settings, falling back to a fixed default. baseUrl checks
 * URLs through Http::isWebAddress, while the plain string values are taken as stored.
 */
#include "Endpoints.h"

#include "Http.h"
#include "Platform.h"
#include "SettingsStore.h"

namespace Endpoints {

namespace {

QUrl baseUrl(const QString &key, const char *fallback)
{
    // Any stored text that fails the check, empty text included, selects the fallback.
    const QUrl stored(Platform::settings().stringValue(key));
    return Http::isWebAddress(stored) ? stored : QUrl(QString::fromLatin1(fallback));
}

} // namespace

QUrl forecast()
{
    return baseUrl(QStringLiteral("forecastBaseURL"), "https://api.open-meteo.com");
}

QUrl commercialForecast()
{
    return baseUrl(QStringLiteral("commercialForecastBaseURL"), "https://customer-api.open-meteo.com");
}

QString forecastProviderDomain()
{
    return Platform::settings().stringValue(QStringLiteral("forecastProviderDomain"), QStringLiteral("open-meteo.com"));
}

QString forecastCommercialPrefix()
{
    return Platform::settings().stringValue(QStringLiteral("forecastCommercialPrefix"), QStringLiteral("customer-"));
}

QUrl geocoding()
{
    return baseUrl(QStringLiteral("geocodingBaseURL"), "https://geocoding-api.open-meteo.com");
}

QUrl reverseGeocoding()
{
    return baseUrl(QStringLiteral("reverseGeocodingBaseURL"), "https://nominatim.openstreetmap.org");
}

QString archivesHostMarker()
{
    return Platform::settings().stringValue(QStringLiteral("archivesHostMarker"), QStringLiteral("archives.gov"));
}

QUrl radar()
{
    return baseUrl(QStringLiteral("radarBaseURL"), "https://opengeo.ncep.noaa.gov");
}

QUrl updateFeed()
{
    // Unlike baseUrl there is no fallback: an invalid or missing value gives an empty QUrl, which
    // means no feed.
    const QUrl stored(Platform::settings().stringValue(QStringLiteral("updateFeedURL")));
    return Http::isWebAddress(stored) ? stored : QUrl();
}

} // namespace Endpoints
