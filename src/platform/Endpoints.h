#pragma once

#include <QString>
#include <QUrl>

// Where each online service lives: base URLs (scheme, host, port) kept in the settings so that
// they can point elsewhere, defaulting to the real services. A stored value that is not an
// http(s) URL with a host counts as absent.
namespace Endpoints {

QUrl forecast();
// Used in place of the forecast host when a key is configured.
QUrl commercialForecast();
// The forecast provider's domain, and the prefix that marks its commercial hosts.
QString forecastProviderDomain();
QString forecastCommercialPrefix();
QUrl geocoding();
QUrl reverseGeocoding();
// A word of the image host whose pictures are credited to the National Archives.
QString archivesHostMarker();
// The weather radar's map server.
QUrl radar();
// The release feed that "Check for Updates…" reads; empty when none is configured.
QUrl updateFeed();

} // namespace Endpoints
