#pragma once

#include "WeatherValues.h"

#include <QCoroTask>
#include <QPair>
#include <QUrl>

#include <optional>

// The client of the forecast service: the forecast of one place, and its quarter-hour slots.
// Both make up to three attempts 2 seconds apart; a failure throws NetworkError or DecodeError.
namespace WeatherService {

using QueryItems = QList<QPair<QString, QString>>;

QCoro::Task<Overview> fetchForecast(double latitude, double longitude);
// The slots around now turn to light rain when the radar sees rain at the spot.
QCoro::Task<QList<ForecastSlot>> fetchMinutely(double latitude, double longitude);

// The body of the first answer with status 200.
QCoro::Task<QByteArray> performForecastRequest(QueryItems extraItems, double latitude, double longitude);

// The forecast address: coordinates with four decimals, Unix times, then the caller's items,
// and the key last when there is one.
QUrl requestURL(const QueryItems &extraItems, double latitude, double longitude, const std::optional<QString> &key);

// With a key, the provider's public host gives way to its commercial host, and "apikey" is appended.
QUrl authorizedURL(QUrl url, const std::optional<QString> &key);

// The packaged key, read once per process.
std::optional<QString> configuredAPIKey();
// A key text without surrounding spaces and tabs; blank means no key.
std::optional<QString> apiKeyFromValue(const std::optional<QString> &value);

} // namespace WeatherService
