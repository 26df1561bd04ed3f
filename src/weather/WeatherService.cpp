/*
 * Builds the forecast service's addresses and fetches them with retries. requestURL assembles the
 * query and hands it to authorizedURL, which adds the packaged key and, for the provider's public
 * host, moves the address to the commercial host. performForecastRequest sends the request up to
 * three times with a pause between tries and rethrows the last failure. fetchForecast and
 * fetchMinutely choose the query items and decode the body. fetchMinutely also runs a radar probe
 * at the same time and folds its verdict into the slots.
 */
#include "WeatherService.h"

#include "ForecastDecoding.h"
#include "common/Text.h"
#include "NOAARadar.h"
#include "platform/Clock.h"
#include "platform/Endpoints.h"
#include "platform/Http.h"
#include "platform/PackagedData.h"
#include "platform/Platform.h"

#include <exception>

namespace WeatherService {

namespace {

constexpr int attempts = 3;
constexpr std::chrono::seconds pauseBetweenAttempts{2};
constexpr std::chrono::seconds requestTimeout{15};
constexpr std::chrono::seconds requestDeadline{30};

QString coordinateText(double value)
{
    // Four fixed decimals: 52.52 becomes "52.5200", so the same place always gives the same
    // address.
    return QString::number(value, 'f', 4);
}

} // namespace

std::optional<QString> apiKeyFromValue(const std::optional<QString> &value)
{
    if (!value)
        return std::nullopt;
    const QString key = trimmedSpacesAndTabs(*value);
    if (key.isEmpty())
        return std::nullopt;
    return key;
}

std::optional<QString> configuredAPIKey()
{
    // A function-local static is initialised once, on the first call, so later changes to the
    // packaged data are not seen.
    static const std::optional<QString> key =
        apiKeyFromValue(Platform::packagedData().value(QStringLiteral("OpenMeteoAPIKey")));
    return key;
}

QUrl authorizedURL(QUrl url, const std::optional<QString> &key)
{
    if (!key)
        return url;
    const QString host = url.host();
    const QString domain = Endpoints::forecastProviderDomain();
    // The empty check matters because every host ends with an empty string. Hosts that already
    // start with the commercial prefix are left as they are, and subdomains of the provider also
    // match.
    if (!domain.isEmpty() && host.endsWith(domain) && !host.startsWith(Endpoints::forecastCommercialPrefix())) {
        const QUrl commercial = Endpoints::commercialForecast();
        url.setScheme(commercial.scheme());
        url.setHost(commercial.host());
        url.setPort(commercial.port());
    }
    // The existing query is kept and the key is appended to it, so "apikey" always comes last.
    QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    Http::appendQueryItem(query, QStringLiteral("apikey"), *key);
    return Http::withQuery(url, query);
}

QUrl requestURL(const QueryItems &extraItems, double latitude, double longitude, const std::optional<QString> &key)
{
    QUrl url = Endpoints::forecast();
    // Replaces whatever path the endpoint carries.
    url.setPath(QStringLiteral("/v1/forecast"));
    QByteArray query;
    Http::appendQueryItem(query, QStringLiteral("latitude"), coordinateText(latitude));
    Http::appendQueryItem(query, QStringLiteral("longitude"), coordinateText(longitude));
    Http::appendQueryItem(query, QStringLiteral("timeformat"), QStringLiteral("unixtime"));
    for (const auto &[name, value] : extraItems)
        Http::appendQueryItem(query, name, value);
    return authorizedURL(Http::withQuery(url, query), key);
}

QCoro::Task<QByteArray> performForecastRequest(QueryItems extraItems, double latitude, double longitude)
{
    const QUrl url = requestURL(extraItems, latitude, longitude, configuredAPIKey());
    const Http::Options options{.timeout = requestTimeout, .deadline = requestDeadline};
    std::exception_ptr lastError;
    // Only NetworkError is caught and retried; any other exception from Http::get leaves the loop
    // at once.
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        try {
            const HttpResponse response = co_await Http::get(url, options);
            if (response.status == 200)
                co_return response.body;
            // A reply other than 200 is turned into an error but still retried like a network
            // failure, so a 500 is tried three times.
            lastError = std::make_exception_ptr(NetworkError(
                NetworkError::Kind::BadServerResponse, QStringLiteral("bad server response: HTTP %1").arg(response.status)));
        } catch (const NetworkError &) {
            lastError = std::current_exception();
        }
        // No pause after the last attempt, so a full failure waits two pauses, 4 seconds, in
        // addition to the requests.
        if (attempt < attempts)
            co_await Platform::clock().sleep(pauseBetweenAttempts);
    }
    // lastError is set here in every case, because each attempt either returns or records an
    // error.
    std::rethrow_exception(lastError);
}

QCoro::Task<Overview> fetchForecast(double latitude, double longitude)
{
    const QueryItems items{
        {QStringLiteral("current"),
         QStringLiteral("temperature_2m,weather_code,is_day,apparent_temperature,relative_humidity_2m,"
                        "wind_speed_10m,wind_direction_10m,uv_index,dew_point_2m")},
        {QStringLiteral("hourly"), QStringLiteral("temperature_2m,weather_code,precipitation_probability,is_day")},
        {QStringLiteral("forecast_hours"), QStringLiteral("25")},
        {QStringLiteral("daily"),
         QStringLiteral("weather_code,temperature_2m_max,temperature_2m_min,precipitation_sum,"
                        "precipitation_probability_max,sunrise,sunset,uv_index_max")},
        {QStringLiteral("forecast_days"), QStringLiteral("16")},
        {QStringLiteral("timezone"), QStringLiteral("auto")},
    };
    const QByteArray body = co_await performForecastRequest(items, latitude, longitude);
    // Decoding runs after the retry loop, so a body that fails to decode is not requested again.
    co_return ForecastDecoding::decodeForecast(body);
}

QCoro::Task<QList<ForecastSlot>> fetchMinutely(double latitude, double longitude)
{
    // The radar probe runs beside the request and may catch rain that the forecast missed.
    std::stop_source stopProbe;
    // The stop token lets the probe be cut short when the forecast request fails.
    auto probe = NOAARadar::isRainingNow(latitude, longitude, stopProbe.get_token());

    const QueryItems items{
        {QStringLiteral("minutely_15"), QStringLiteral("precipitation,weather_code,wind_gusts_10m")},
        {QStringLiteral("forecast_minutely_15"), QStringLiteral("17")},
    };
    QList<ForecastSlot> slots;
    std::exception_ptr failure;
    // The failure is stored rather than handled in the catch block, because C++ does not allow
    // co_await inside a handler, and the probe must be awaited.
    try {
        const QByteArray body = co_await performForecastRequest(items, latitude, longitude);
        slots = ForecastDecoding::decodeMinutely(body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Without slots the verdict is of no use: the probe is stopped and waited for.
        stopProbe.request_stop();
        // The result is discarded; awaiting only makes sure the probe has finished before
        // stopProbe and this frame go away.
        co_await std::move(probe);
        std::rethrow_exception(failure);
    }
    // The verdict is empty when the probe gives no answer; boostSlots receives it either way.
    const std::optional<bool> verdict = co_await std::move(probe);
    co_return NOAARadar::boostSlots(slots, verdict);
}

} // namespace WeatherService
