/*
 * Finds places for typed text, suggestions as the user types, and place names for coordinates,
 * each through one GET whose failures end as an empty result rather than an exception. geocode
 * first searches the bare name and filters the answer by the qualifiers after its commas, then
 * falls back to searching the whole text. Reverse lookups share one piece of state, the next free
 * second in m_nextReverseRequest, so waitForReverseTurn must run before each request is sent. The
 * static parsers take raw bodies, so they work on any bytes, including an empty body from a failed
 * search.
 */
#include "OnlineGeocoder.h"

#include "Clock.h"
#include "Endpoints.h"
#include "Http.h"
#include "Platform.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>

namespace {

// Both are well under Http's defaults (60 s without progress, 120 s in all), so a lookup the user
// waits on fails sooner.
constexpr std::chrono::seconds requestTimeout{15};
constexpr std::chrono::seconds requestDeadline{30};

// The language part of the locale name: "de_AT" gives "de"; a name with no underscore comes back
// whole.
QString languageCode()
{
    return QLocale().name().section(u'_', 0, 0);
}

// Replaces the base's path and builds the query in the order given; each name and value is
// encoded, so "&" and "=" inside them are escaped while commas stay as they are.
QUrl withQuery(QUrl base, const QString &path, const QList<QPair<QString, QString>> &items)
{
    QByteArray query;
    for (const auto &[name, value] : items)
        Http::appendQueryItem(query, name, value);
    base.setPath(path);
    return Http::withQuery(base, query);
}

} // namespace

QByteArray OnlineGeocoder::userAgent()
{
    return QByteArrayLiteral("Pelmora/" PELMORA_VERSION " (desktop weather and art application)");
}

QCoro::Task<QList<Placemark>> OnlineGeocoder::geocode(QString text)
{
    // The search matches names only, so qualifiers are matched here against each place's regions.
    const QStringList parts = text.split(u',');
    const QString name = parts.first().trimmed();
    QStringList qualifiers;
    for (const QString &part : parts.mid(1)) {
        if (!part.trimmed().isEmpty())
            qualifiers.append(part.trimmed());
    }
    // A failed search gives an empty body and so no results, which falls through to the plain
    // search below just like an answer that no qualifier matched.
    if (!name.isEmpty() && !qualifiers.isEmpty()) {
        // As many places as the service gives, so that a small town of a common name is among them.
        const QByteArray body = co_await search(name, 100);
        const QList<Placemark> found = searchResults(body, qualifiers);
        if (!found.isEmpty())
            co_return found;
    }
    const QByteArray body = co_await search(text, 10);
    co_return searchResults(body);
}

QCoro::Task<QList<PlaceSuggestion>> OnlineGeocoder::suggest(QString text, std::stop_token stop)
{
    // A stop request makes the search fail, which yields an empty body and so no suggestions.
    const QByteArray body = co_await search(text, 10, stop);
    co_return suggestionResults(body);
}

QCoro::Task<QByteArray> OnlineGeocoder::search(QString name, int count, std::stop_token stop)
{
    const QUrl url = withQuery(Endpoints::geocoding(), QStringLiteral("/v1/search"),
                               {{QStringLiteral("name"), name},
                                {QStringLiteral("count"), QString::number(count)},
                                {QStringLiteral("language"), languageCode()},
                                {QStringLiteral("format"), QStringLiteral("json")}});
    // Stays empty on a NetworkError or any status other than 200, so every failure reaches the
    // parsers as an empty body.
    QByteArray body;
    try {
        // Kept as a named variable, as Http.h asks for a co_awaited get().
        const Http::Options options{.timeout = requestTimeout, .stop = stop, .deadline = requestDeadline};
        const HttpResponse response = co_await Http::get(url, options);
        if (response.status == 200)
            body = response.body;
    } catch (const NetworkError &) {
    }
    co_return body;
}

QList<Placemark> OnlineGeocoder::searchResults(const QByteArray &body, const QStringList &qualifiers)
{
    QList<Placemark> placemarks;
    // A body that is not a JSON object gives an empty object, so the loop finds no results.
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    for (const QJsonValue &entry : answer.value(u"results").toArray()) {
        const QJsonObject result = entry.toObject();
        // A missing key reads as an empty string, which never equals a qualifier, since qualifiers
        // are trimmed and non-empty.
        const auto names = [&result](const QString &qualifier) {
            for (const char *key : {"admin1", "admin2", "admin3", "admin4", "country", "country_code"}) {
                if (result.value(QLatin1String(key)).toString().compare(qualifier, Qt::CaseInsensitive) == 0)
                    return true;
            }
            return false;
        };
        // all_of over no qualifiers is true, so without qualifiers every result is kept.
        if (!std::all_of(qualifiers.begin(), qualifiers.end(), names))
            continue;
        const QJsonValue lat = result.value(u"latitude");
        const QJsonValue lon = result.value(u"longitude");
        Placemark placemark;
        // Without numeric coordinates the location keeps Placemark's default.
        if (lat.isDouble() && lon.isDouble())
            placemark.location = Coordinate{lat.toDouble(), lon.toDouble()};
        placemark.locality = result.value(u"name").toString();
        placemark.name = placemark.locality;
        placemarks.append(placemark);
    }
    return placemarks;
}

QList<PlaceSuggestion> OnlineGeocoder::suggestionResults(const QByteArray &body)
{
    QList<PlaceSuggestion> suggestions;
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    for (const QJsonValue &entry : answer.value(u"results").toArray()) {
        const QJsonObject result = entry.toObject();
        // Populated places only: cities, towns and villages, not regions, airports or mountains.
        const QString name = result.value(u"name").toString();
        // Feature codes of populated places begin with "PPL"; any other code, or none, skips the
        // entry.
        if (name.isEmpty() || !result.value(u"feature_code").toString().startsWith(u"PPL"))
            continue;
        QStringList areas;
        // Duplicates are dropped: a region and country both named "Singapore" give "Singapore"
        // once.
        for (const char *key : {"admin1", "country"}) {
            const QString area = result.value(QLatin1String(key)).toString();
            if (!area.isEmpty() && !areas.contains(area))
                areas.append(area);
        }
        // For example the name "Paris" over "Île-de-France, France".
        suggestions.append({name, areas.join(u", ")});
    }
    return suggestions;
}

QCoro::Task<QList<Placemark>> OnlineGeocoder::reverseGeocode(Coordinate coordinate)
{
    // Waits before building the request, so that even overlapping lookups reach the service at
    // most once a second.
    co_await waitForReverseTurn();
    const QUrl url = withQuery(Endpoints::reverseGeocoding(), QStringLiteral("/reverse"),
                               {{QStringLiteral("format"), QStringLiteral("jsonv2")},
                                {QStringLiteral("lat"), QString::number(coordinate.latitude, 'f', 6)},
                                {QStringLiteral("lon"), QString::number(coordinate.longitude, 'f', 6)},
                                {QStringLiteral("zoom"), QStringLiteral("10")},
                                {QStringLiteral("addressdetails"), QStringLiteral("1")}});
    // Unlike the search, this request sends the identifying User-Agent and the user's language.
    const Http::Options options{
        .timeout = requestTimeout,
        .headers = {{"User-Agent", userAgent()}, {"Accept-Language", languageCode().toLatin1()}},
        .deadline = requestDeadline,
    };
    QList<Placemark> placemarks;
    try {
        const HttpResponse response = co_await Http::get(url, options);
        if (response.status == 200)
            placemarks = reverseResults(response.body, coordinate);
    } catch (const NetworkError &) {
    }
    co_return placemarks;
}

QList<Placemark> OnlineGeocoder::reverseResults(const QByteArray &body, Coordinate coordinate)
{
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    // An invalid body gives an empty object; the service's answer can also name an error, and
    // either way there is no place.
    if (answer.isEmpty() || answer.contains(u"error"))
        return {};
    const QJsonObject address = answer.value(u"address").toObject();
    // Keeps the asked coordinate rather than any the answer gives.
    Placemark placemark{coordinate, {}, answer.value(u"name").toString()};
    // The first non-empty of these address keys wins; when none is present the locality ends
    // empty.
    for (const char *key : {"city", "town", "village", "municipality", "hamlet"}) {
        placemark.locality = address.value(QLatin1String(key)).toString();
        if (!placemark.locality.isEmpty())
            break;
    }
    // A usable answer always yields exactly one place.
    return {placemark};
}

QCoro::Task<> OnlineGeocoder::waitForReverseTurn()
{
    // Each request takes the next free second, so overlapping lookups queue up.
    Clock &clock = Platform::clock();
    // For example: the first call at 10:00:00.0 goes at once and books 10:00:01; a call at
    // 10:00:00.3 waits 700 ms and books 10:00:02; one at 10:00:00.5 waits 1500 ms.
    const QDateTime now = clock.now();
    const QDateTime turn = m_nextReverseRequest.isValid() && m_nextReverseRequest > now ? m_nextReverseRequest : now;
    m_nextReverseRequest = turn.addSecs(1);
    const qint64 wait = now.msecsTo(turn);
    if (wait > 0)
        co_await clock.sleep(std::chrono::milliseconds(wait));
}
