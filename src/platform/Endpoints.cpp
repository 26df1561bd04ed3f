#include "Endpoints.h"

#include "Platform.h"
#include "SettingsStore.h"

namespace Endpoints {

namespace {

QUrl baseUrl(const QString &key, const char *fallback)
{
    const QUrl stored(Platform::settings().stringValue(key));
    const bool usable = (stored.scheme() == u"https" || stored.scheme() == u"http") && !stored.host().isEmpty();
    return usable ? stored : QUrl(QString::fromLatin1(fallback));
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

QUrl radar()
{
    return baseUrl(QStringLiteral("radarBaseURL"), "https://opengeo.ncep.noaa.gov");
}

} // namespace Endpoints
