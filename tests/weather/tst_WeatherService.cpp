/*
 * Tests the weather service and forecast decoding: request addresses, coordinate text, API key
 * handling, retries against a local HTTP server, and strict JSON decoding of forecast and
 * quarter-hour answers. Before each test, init installs fresh fakes (a settings store and a clock)
 * and sets the local zone to Berlin. Tests that need HTTP call useServer, which points the
 * forecastBaseURL setting at a new TestHttpServer, so the service's requests reach canned replies.
 * Decoding tests load a JSON fixture, change it with editMember and setEntry, and serialize it
 * again with toBody before decoding. Retry tests read the fake clock's sleep count and total, so
 * no real waiting happens.
 */
#include "FakeClock.h"
#include "MemorySettingsStore.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "platform/Http.h"
#include "weather/ForecastDecoding.h"
#include "weather/WeatherService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <functional>

using namespace std::chrono_literals;

// Registers Reply with the meta-type system so it can be a QTest data column in
// threeFailuresThrowTheLastError_data.
Q_DECLARE_METATYPE(TestHttpServer::Reply)

namespace {

// Every canned reply is registered under this path, which is also the path part of the targets
// compared in requestAddressesAreExact.
const QString forecastPath = QStringLiteral("/v1/forecast");

// A fixture that does not parse to a JSON object yields an empty object here, not an error.
QJsonObject fixtureObject(const QString &name)
{
    return QJsonDocument::fromJson(fixture(name)).object();
}

QByteArray toBody(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Applies `change` to the member object `key` of `root`.
void editMember(QJsonObject &root, const QString &key, const std::function<void(QJsonObject &)> &change)
{
    // QJsonObject holds members by value, so the edited copy must be written back with insert; a
    // missing key gives an empty object that insert then creates.
    QJsonObject member = root.value(key).toObject();
    change(member);
    root.insert(key, member);
}

// Same copy-out and write-back as editMember; index must name an existing element of the array.
void setEntry(QJsonObject &block, const QString &key, qsizetype index, const QJsonValue &value)
{
    QJsonArray array = block.value(key).toArray();
    array.replace(index, value);
    block.insert(key, array);
}

// The result depends on the zone set by setLocalTimeZone, so expected day dates follow whichever
// zone the test installed.
QDateTime localMidnight(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::LocalTime);
}

} // namespace

class TestWeatherService : public QObject
{
    Q_OBJECT

    Fakes m_fakes{};
    // Stays null in tests that never call useServer; a second useServer call replaces the server
    // and its recorded requests.
    std::unique_ptr<TestHttpServer> m_server;

    // Must run after init, because it writes into the settings store that init installs; from then
    // on the service sends requests to the local server.
    void useServer()
    {
        m_server = std::make_unique<TestHttpServer>();
        m_fakes.settings->setValue(QStringLiteral("forecastBaseURL"), m_server->baseUrl().toString());
    }

private Q_SLOTS:
    // Runs before every test, so the clock's sleep counters and the stored settings start fresh;
    // Berlin is the zone that documentedForecastAnswer's expected midnights assume.
    void init()
    {
        m_fakes = installFakes();
        setLocalTimeZone("Europe/Berlin");
    }

    // The full target is compared, so any change in parameter order, variable lists, the 25
    // forecast hours, the 16 forecast days or the 17 quarter-hour slots must be reflected here.
    void requestAddressesAreExact()
    {
        useServer();
        m_server->reply(forecastPath, {200, "application/json", fixture(QStringLiteral("forecast.json"))});
        finish(WeatherService::fetchForecast(52.52, 13.405));
        QCOMPARE(m_server->requests().value(0).target,
                 QByteArray("/v1/forecast?latitude=52.5200&longitude=13.4050&timeformat=unixtime"
                            "&current=temperature_2m,weather_code,is_day,apparent_temperature,relative_humidity_2m,"
                            "wind_speed_10m,wind_direction_10m,uv_index,dew_point_2m"
                            "&hourly=temperature_2m,weather_code,precipitation_probability,is_day&forecast_hours=25"
                            "&daily=weather_code,temperature_2m_max,temperature_2m_min,precipitation_sum,"
                            "precipitation_probability_max,sunrise,sunset,uv_index_max&forecast_days=16&timezone=auto"));

        // The same server records both fetches, so the second request is read at index 1; its
        // longitude -0.1278 checks that the sign is kept for values between -1 and 0.
        m_server->reply(forecastPath, {200, "application/json", fixture(QStringLiteral("minutely.json"))});
        finish(WeatherService::fetchMinutely(-33.8688, -0.1278));
        QCOMPARE(m_server->requests().value(1).target,
                 QByteArray("/v1/forecast?latitude=-33.8688&longitude=-0.1278&timeformat=unixtime"
                            "&minutely_15=precipitation,weather_code,wind_gusts_10m&forecast_minutely_15=17"));
    }

    // "rounded up" shows rounding to four places (13.40456 to 13.4046), "large" shows the carry
    // reaching the integer part (-179.99999 to -180.0000), and "no grouping" shows no thousands
    // separator.
    void coordinatesHaveFourDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("52.52") << 52.52 << "52.5200";
        QTest::newRow("-0.1278") << -0.1278 << "-0.1278";
        QTest::newRow("rounded up") << 13.40456 << "13.4046";
        QTest::newRow("large") << -179.99999 << "-180.0000";
        QTest::newRow("no grouping") << 1234.5 << "1234.5000";
    }

    void coordinatesHaveFourDecimals()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        // The same value is used as latitude and longitude, so both query items must show the same
        // text.
        const QUrlQuery query(WeatherService::requestURL({}, value, value, std::nullopt));
        QCOMPARE(query.queryItemValue(QStringLiteral("latitude")), text);
        QCOMPARE(query.queryItemValue(QStringLiteral("longitude")), text);
    }

    // apiKeyFromValue trims spaces and tabs at both ends and maps a missing, empty or blank value
    // to no key; a trailing line break and inner spaces are kept as they are.
    void keyText_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<std::optional<QString>>("key");
        QTest::newRow("none") << std::optional<QString>() << std::optional<QString>();
        QTest::newRow("empty") << std::optional<QString>(u""_qs) << std::optional<QString>();
        QTest::newRow("spaces and tabs around") << std::optional<QString>(u" \tk3y \t"_qs) << std::optional<QString>(u"k3y"_qs);
        QTest::newRow("only spaces") << std::optional<QString>(u"    "_qs) << std::optional<QString>();
        QTest::newRow("line break kept") << std::optional<QString>(u"k3y\n"_qs) << std::optional<QString>(u"k3y\n"_qs);
        QTest::newRow("inner space kept") << std::optional<QString>(u"k 3y"_qs) << std::optional<QString>(u"k 3y"_qs);
    }

    void keyText()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(std::optional<QString>, key);
        QCOMPARE(WeatherService::apiKeyFromValue(stored), key);
    }

    // With a key, the public api host is swapped for the customer-api host, other hosts are kept,
    // and the key is appended as an apikey parameter; with no key, the address is unchanged.
    void authorizedAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<std::optional<QString>>("key");
        QTest::addColumn<QString>("expected");
        const QString publicUrl = QStringLiteral("https://api.open-meteo.com/v1/forecast?latitude=1.0000");
        QTest::newRow("no key") << publicUrl << std::optional<QString>() << publicUrl;
        QTest::newRow("public host becomes commercial")
            << publicUrl << std::optional<QString>(u"k3y"_qs)
            << "https://customer-api.open-meteo.com/v1/forecast?latitude=1.0000&apikey=k3y";
        QTest::newRow("commercial host not prefixed twice")
            << "https://customer-api.open-meteo.com/v1/forecast?a=1" << std::optional<QString>(u"k3y"_qs)
            << "https://customer-api.open-meteo.com/v1/forecast?a=1&apikey=k3y";
        QTest::newRow("other host kept")
            << "http://127.0.0.1:8080/v1/forecast?a=1" << std::optional<QString>(u"k3y"_qs)
            << "http://127.0.0.1:8080/v1/forecast?a=1&apikey=k3y";
        // Shows percent-encoding of the key: & becomes %26, = becomes %3D, a space becomes %20 and
        // a line break becomes %0A.
        QTest::newRow("key characters encoded")
            << "http://127.0.0.1:8080/v1/forecast?a=1" << std::optional<QString>(u"a&b=c d\n"_qs)
            << "http://127.0.0.1:8080/v1/forecast?a=1&apikey=a%26b%3Dc%20d%0A";
    }

    void authorizedAddress()
    {
        QFETCH(QString, url);
        QFETCH(std::optional<QString>, key);
        QFETCH(QString, expected);
        // Removes any stored commercial base address, so every row sees what authorizedURL does
        // when that setting is absent.
        m_fakes.settings->remove(QStringLiteral("commercialForecastBaseURL"));
        QCOMPARE(WeatherService::authorizedURL(QUrl(url), key).toString(QUrl::FullyEncoded), expected);
    }

    // The script serves a 503 and then the forecast, so one retry follows a single 2000 ms sleep
    // on the fake clock.
    void secondAttemptSucceeds()
    {
        useServer();
        m_server->script(forecastPath, {{503, "text/plain", "busy"},
                                        {200, "application/json", fixture(QStringLiteral("forecast.json"))}});
        const Overview overview = finish(WeatherService::fetchForecast(52.52, 13.41));
        QCOMPARE(overview.days.size(), 16);
        QCOMPARE(m_server->requests().size(), 2);
        QCOMPARE(m_fakes.clock->totalSlept, 2000ms);
    }

    // Both a plain 500 and a 400 carrying a JSON error body are expected to end as
    // BadServerResponse.
    void threeFailuresThrowTheLastError_data()
    {
        QTest::addColumn<TestHttpServer::Reply>("reply");
        QTest::newRow("server error") << TestHttpServer::Reply{500, "text/plain", "oops"};
        QTest::newRow("error answer")
            << TestHttpServer::Reply{400, "application/json",
                                     R"({"error":true,"reason":"Cannot initialize WeatherVariable from invalid String value"})"};
    }

    // The same reply answers every attempt: three requests with two sleeps totalling 4000 ms, then
    // the last error is thrown. QFAIL inside the try fails the test if no exception comes.
    void threeFailuresThrowTheLastError()
    {
        QFETCH(TestHttpServer::Reply, reply);
        useServer();
        m_server->reply(forecastPath, reply);
        try {
            finish(WeatherService::fetchForecast(52.52, 13.41));
            QFAIL("expected a failure");
        } catch (const NetworkError &e) {
            QCOMPARE(e.kind(), NetworkError::Kind::BadServerResponse);
        }
        QCOMPARE(m_server->requests().size(), 3);
        QCOMPARE(m_fakes.clock->sleeps, 2);
        QCOMPARE(m_fakes.clock->totalSlept, 4000ms);
    }

    // No server is started; a connection to port 1 on the loopback address is expected to fail,
    // which must surface as a Transport error after two sleeps between three attempts.
    void unreachableServiceIsATransportError()
    {
        QUrl nowhere(QStringLiteral("http://127.0.0.1"));
        nowhere.setPort(1);
        m_fakes.settings->setValue(QStringLiteral("forecastBaseURL"), nowhere.toString());
        try {
            finish(WeatherService::fetchMinutely(1, 2));
            QFAIL("expected a failure");
        } catch (const NetworkError &e) {
            QCOMPARE(e.kind(), NetworkError::Kind::Transport);
        }
        QCOMPARE(m_fakes.clock->sleeps, 2);
    }

    // A 200 answer that is not JSON raises DecodeError after a single request, so decode failures
    // are not retried.
    void undecodableAnswerIsNotRetried()
    {
        useServer();
        m_server->reply(forecastPath, {200, "text/html", "<html>maintenance</html>"});
        QVERIFY_THROWS_EXCEPTION(DecodeError, finish(WeatherService::fetchForecast(1, 2)));
        QCOMPARE(m_server->requests().size(), 1);
    }

    // Decodes the fixture directly, with no network; hour and sunrise times are UTC instants,
    // while day dates are local midnights in the zone set by init.
    void documentedForecastAnswer()
    {
        const Overview o = ForecastDecoding::decodeForecast(fixture(QStringLiteral("forecast.json")));
        QCOMPARE(o.current.temperature, 11.4);
        QCOMPARE(o.current.weatherCode, 3);
        QCOMPARE(o.current.isDay, true);
        QCOMPARE(o.current.feelsLike, std::optional(8.9));
        QCOMPARE(o.current.humidity, std::optional(71));
        QCOMPARE(o.current.windDirection, std::optional(247.0));
        QCOMPARE(o.current.dewPoint, std::optional(6.3));

        QCOMPARE(o.hours.size(), 25);
        QCOMPARE(o.hours[0].time, QDateTime(QDate(2026, 3, 20), QTime(10, 0), Qt::UTC));
        QCOMPARE(o.hours[4].weatherCode, 3);
        QCOMPARE(o.hours[6].weatherCode, 61);
        QCOMPARE(o.hours[4].probability, 55);
        QCOMPARE(o.hours[8].isDay, false);

        QCOMPARE(o.days.size(), 16);
        QCOMPARE(o.days[0].date, localMidnight(2026, 3, 20));
        QCOMPARE(o.days[10].date, localMidnight(2026, 3, 30));
        QCOMPARE(o.days[1].weatherCode, 61);
        QCOMPARE(o.days[10].low, -1.2);
        QCOMPARE(o.days[9].probability, 95);
        QCOMPARE(o.days[0].sunrise, std::optional(QDateTime(QDate(2026, 3, 20), QTime(5, 10), Qt::UTC)));
        QCOMPARE(o.days[0].uvMax, std::optional(3.1));
    }

    void daysKeepTheirDateAcrossADaylightSavingChange()
    {
        // Berlin's forecast seen from Tokyo: Berlin's clocks move on 29 March, inside the window.
        setLocalTimeZone("Asia/Tokyo");
        const Overview o = ForecastDecoding::decodeForecast(fixture(QStringLiteral("forecast.json")));
        // addDays on a local midnight gives the midnight of each following calendar date in Tokyo,
        // so all 16 days must keep consecutive dates even though Berlin's offset changes inside
        // the window.
        for (int i = 0; i < 16; ++i)
            QCOMPARE(o.days[i].date, localMidnight(2026, 3, 20).addDays(i));
        // Sunrise and hours are instants, untouched by the local zone.
        QCOMPARE(o.days[0].sunrise, std::optional(QDateTime(QDate(2026, 3, 20), QTime(5, 10), Qt::UTC)));
    }

    void dayDatesFromAPlaceBehindUtc()
    {
        // A place at UTC-5 seen from a computer at UTC+2: each day moves by -25,200 seconds.
        setLocalTimeZone("Etc/GMT-2");
        QJsonObject root = fixtureObject(QStringLiteral("forecast.json"));
        // 05:00 UTC is midnight at UTC-5 (offset -18000). Etc/GMT-2 is UTC+2, where midnight of
        // the same date is 22:00 UTC the day before, which is 05:00 minus 7 hours, or
        // placeMidnight - 25200.
        const qint64 placeMidnight = QDateTime(QDate(2026, 3, 20), QTime(5, 0), Qt::UTC).toSecsSinceEpoch();
        root.insert(u"utc_offset_seconds"_qs, -18000);
        editMember(root, u"daily"_qs, [&](QJsonObject &daily) {
            daily.insert(u"time"_qs, QJsonArray{placeMidnight, placeMidnight + 86400});
        });
        const Overview o = ForecastDecoding::decodeForecast(toBody(root));
        QCOMPARE(o.days.size(), 2);
        QCOMPARE(o.days[0].date, QDateTime::fromSecsSinceEpoch(placeMidnight - 25200, Qt::UTC));
        QCOMPARE(o.days[1].date, QDateTime::fromSecsSinceEpoch(placeMidnight + 86400 - 25200, Qt::UTC));
    }

    // Where the clocks skip midnight the day has no 00:00: it starts at 01:00.
    void dayDatesOnADayWithoutMidnight_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("offsetBefore");
        QTest::newRow("Santiago") << QByteArray("America/Santiago") << QDate(2026, 9, 6) << -4 * 3600;
        QTest::newRow("Cairo") << QByteArray("Africa/Cairo") << QDate(2026, 4, 24) << 2 * 3600;
    }

    void dayDatesOnADayWithoutMidnight()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        QFETCH(int, offsetBefore);
        setLocalTimeZone(zone.constData());
        // The place is where the computer is; the service reports the offset before the change.
        QJsonObject root = fixtureObject(QStringLiteral("forecast.json"));
        root.insert(u"utc_offset_seconds"_qs, offsetBefore);
        // The local midnight of the day before is UTC midnight minus the offset; for Santiago,
        // with -14400, that is 04:00 UTC.
        const qint64 dayBefore = QDateTime(day.addDays(-1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch() - offsetBefore;
        editMember(root, u"daily"_qs, [&](QJsonObject &daily) {
            // The second entry lands at 01:00 on the skipped day. Because that day lasts 23 hours,
            // the next midnight is 2 * 86400 - 3600 seconds after dayBefore.
            daily.insert(u"time"_qs, QJsonArray{dayBefore, dayBefore + 86400, dayBefore + 2 * 86400 - 3600});
        });
        const Overview o = ForecastDecoding::decodeForecast(toBody(root));
        QCOMPARE(o.days.size(), 3);
        QCOMPARE(o.days[0].date, localMidnight(day.year(), day.month(), day.day() - 1));
        QVERIFY(o.days[1].date.isValid());
        QCOMPARE(o.days[1].date, QDateTime(day, QTime(1, 0), Qt::LocalTime));
        QCOMPARE(o.days[2].date, localMidnight(day.year(), day.month(), day.day() + 1));
    }

    // Each case edits a copy of the fixture; an empty check means decoding must throw DecodeError,
    // otherwise decoding must succeed and the check runs on the result.
    void strictForecastDecoding()
    {
        struct Case
        {
            const char *name;
            std::function<void(QJsonObject &)> change;
            std::function<void(const Overview &)> check; // empty: the answer must fail
        };
        // Each helper wraps an edit of one member so rows stay short; change is captured by value
        // because the returned lambda outlives the helper call.
        auto daily = [](auto change) { return [=](QJsonObject &r) { editMember(r, u"daily"_qs, change); }; };
        auto hourly = [](auto change) { return [=](QJsonObject &r) { editMember(r, u"hourly"_qs, change); }; };
        auto current = [](auto change) { return [=](QJsonObject &r) { editMember(r, u"current"_qs, change); }; };

        // Offsets of up to 18 hours either way are accepted and anything beyond is rejected.
        // 2147440448 plus half a day (43200) is 2147483648, one past the largest 32-bit int. The
        // current and daily members are required, while hourly may be missing or null. is_day must
        // be a number: a bool is rejected, 0 and an hourly 2 give false. Null optional values
        // become nullopt, and optional values of the wrong type are rejected.
        const QList<Case> cases{
            {"no utc offset", [](QJsonObject &r) { r.remove(u"utc_offset_seconds"_qs); }, {}},
            {"utc offset of 18 hours", [](QJsonObject &r) { r.insert(u"utc_offset_seconds"_qs, 18 * 3600); },
             [](const Overview &o) { QCOMPARE(o.days.size(), 16); }},
            {"utc offset of -18 hours", [](QJsonObject &r) { r.insert(u"utc_offset_seconds"_qs, -18 * 3600); },
             [](const Overview &o) { QCOMPARE(o.days.size(), 16); }},
            {"utc offset beyond 18 hours", [](QJsonObject &r) { r.insert(u"utc_offset_seconds"_qs, 18 * 3600 + 1); }, {}},
            {"utc offset that overflows with half a day added", [](QJsonObject &r) { r.insert(u"utc_offset_seconds"_qs, 2147440448); }, {}},
            {"lowest integer utc offset", [](QJsonObject &r) { r.insert(u"utc_offset_seconds"_qs, -2147483648.0); }, {}},
            {"no current", [](QJsonObject &r) { r.remove(u"current"_qs); }, {}},
            {"null current", [](QJsonObject &r) { r.insert(u"current"_qs, QJsonValue::Null); }, {}},
            {"no daily", [](QJsonObject &r) { r.remove(u"daily"_qs); }, {}},
            {"no hourly", [](QJsonObject &r) { r.remove(u"hourly"_qs); },
             [](const Overview &o) { QVERIFY(o.hours.isEmpty()); QCOMPARE(o.days.size(), 16); }},
            {"null hourly", [](QJsonObject &r) { r.insert(u"hourly"_qs, QJsonValue::Null); },
             [](const Overview &o) { QVERIFY(o.hours.isEmpty()); }},
            {"hourly without is_day", hourly([](QJsonObject &h) { h.remove(u"is_day"_qs); }), {}},
            {"temperature as text", current([](QJsonObject &c) { c.insert(u"temperature_2m"_qs, u"warm"_qs); }), {}},
            {"fractional weather code", current([](QJsonObject &c) { c.insert(u"weather_code"_qs, 3.5); }), {}},
            {"is_day as a bool", current([](QJsonObject &c) { c.insert(u"is_day"_qs, true); }), {}},
            {"is_day 0", current([](QJsonObject &c) { c.insert(u"is_day"_qs, 0); }),
             [](const Overview &o) { QCOMPARE(o.current.isDay, false); }},
            {"null optional current value", current([](QJsonObject &c) { c.insert(u"apparent_temperature"_qs, QJsonValue::Null); }),
             [](const Overview &o) { QCOMPARE(o.current.feelsLike, std::nullopt); }},
            {"optional current value of the wrong type", current([](QJsonObject &c) { c.insert(u"relative_humidity_2m"_qs, u"71"_qs); }), {}},
            {"null daily time", daily([](QJsonObject &d) { setEntry(d, u"time"_qs, 3, QJsonValue::Null); }), {}},
            {"daily entry of the wrong type", daily([](QJsonObject &d) { setEntry(d, u"weather_code"_qs, 2, u"x"_qs); }), {}},
            {"daily array not an array", daily([](QJsonObject &d) { d.insert(u"sunset"_qs, 5); }), {}},
            {"no sunrise", daily([](QJsonObject &d) { d.remove(u"sunrise"_qs); }),
             [](const Overview &o) {
                 // With the sunrise array gone, every day lacks a sunrise while sunsets still
                 // decode.
                 for (const DaySlot &day : o.days)
                     QCOMPARE(day.sunrise, std::nullopt);
                 QVERIFY(o.days[0].sunset.has_value());
             }},
            {"short daily codes", daily([](QJsonObject &d) { d.insert(u"weather_code"_qs, QJsonArray{61, 80}); }),
             [](const Overview &o) {
                 // Days past the end of the shortened array get code 3 with this fixture.
                 QCOMPARE(o.days[1].weatherCode, 80);
                 QCOMPARE(o.days[2].weatherCode, 3);
                 QCOMPARE(o.days[15].weatherCode, 3);
             }},
            {"null daily entries", daily([](QJsonObject &d) {
                 setEntry(d, u"temperature_2m_max"_qs, 0, QJsonValue::Null);
                 setEntry(d, u"precipitation_probability_max"_qs, 0, QJsonValue::Null);
                 setEntry(d, u"uv_index_max"_qs, 0, QJsonValue::Null);
             }),
             [](const Overview &o) {
                 // Null daily values give 0.0 for high, 0 for probability and nullopt for uvMax,
                 // while the untouched low keeps its fixture value.
                 QCOMPARE(o.days[0].high, 0.0);
                 QCOMPARE(o.days[0].probability, 0);
                 QCOMPARE(o.days[0].uvMax, std::nullopt);
                 QCOMPARE(o.days[0].low, 5.1);
             }},
            {"null hourly entries", hourly([](QJsonObject &h) {
                 setEntry(h, u"is_day"_qs, 8, QJsonValue::Null);
                 setEntry(h, u"weather_code"_qs, 8, QJsonValue::Null);
                 setEntry(h, u"temperature_2m"_qs, 8, QJsonValue::Null);
             }),
             [](const Overview &o) {
                 // Null hourly values give isDay true, code 3 with this fixture and temperature
                 // 0.0.
                 QCOMPARE(o.hours[8].isDay, true);
                 QCOMPARE(o.hours[8].weatherCode, 3);
                 QCOMPARE(o.hours[8].temperature, 0.0);
             }},
            {"hourly is_day 2", hourly([](QJsonObject &h) { setEntry(h, u"is_day"_qs, 0, 2); }),
             [](const Overview &o) { QCOMPARE(o.hours[0].isDay, false); }},
        };

        const QJsonObject base = fixtureObject(QStringLiteral("forecast.json"));
        for (const Case &c : cases) {
            // Copying base for each case keeps one case's edits from leaking into the next.
            QJsonObject root = base;
            c.change(root);
            std::optional<Overview> overview;
            try {
                overview = ForecastDecoding::decodeForecast(toBody(root));
            } catch (const DecodeError &) {
            }
            // A failing QCOMPARE inside a check returns only from the lambda, so the loop goes on;
            // the warning below names the case that failed.
            QVERIFY2(overview.has_value() == bool(c.check), c.name);
            if (c.check)
                c.check(*overview);
            if (QTest::currentTestFailed())
                qWarning("in case: %s", c.name);
        }

        // A top level that is not an object, and truncated JSON, must both be rejected.
        QVERIFY_THROWS_EXCEPTION(DecodeError, ForecastDecoding::decodeForecast("[1,2]"));
        QVERIFY_THROWS_EXCEPTION(DecodeError, ForecastDecoding::decodeForecast("{\"current\":"));
    }

    void quarterHourSlots()
    {
        // The fixture holds 17 quarter-hour slots, matching forecast_minutely_15=17 in the
        // request.
        const QList<ForecastSlot> slots = ForecastDecoding::decodeMinutely(fixture(QStringLiteral("minutely.json")));
        QCOMPARE(slots.size(), 17);
        QCOMPARE(slots[0].time, QDateTime(QDate(2026, 3, 20), QTime(10, 0), Qt::UTC));
        QCOMPARE(slots[4].precipitation, 0.3);
        QCOMPARE(slots[5].weatherCode, 63);
        QCOMPARE(slots[16].windGust, 16.9);

        QJsonObject root = fixtureObject(QStringLiteral("minutely.json"));
        editMember(root, u"minutely_15"_qs, [](QJsonObject &m) {
            setEntry(m, u"weather_code"_qs, 2, QJsonValue::Null);
            m.insert(u"precipitation"_qs, QJsonArray{0.4});
        });
        const QList<ForecastSlot> patched = ForecastDecoding::decodeMinutely(toBody(root));
        // A null weather code gives 0, and a precipitation array shortened to one value gives 0.0
        // for the later slots.
        QCOMPARE(patched[2].weatherCode, 0);
        QCOMPARE(patched[0].precipitation, 0.4);
        QCOMPARE(patched[1].precipitation, 0.0);

        // root still carries the earlier edits; removing the gusts array makes decoding fail, as
        // does the forecast fixture, which has no minutely_15 member.
        editMember(root, u"minutely_15"_qs, [](QJsonObject &m) { m.remove(u"wind_gusts_10m"_qs); });
        QVERIFY_THROWS_EXCEPTION(DecodeError, ForecastDecoding::decodeMinutely(toBody(root)));
        QVERIFY_THROWS_EXCEPTION(DecodeError, ForecastDecoding::decodeMinutely(fixture(QStringLiteral("forecast.json"))));
    }

    // Equality compares every field: a NaN temperature or a cleared sunset breaks it, lists of
    // different length are unequal, and two empty lists are equal.
    void equalityIsFieldByField()
    {
        const Overview a = ForecastDecoding::decodeForecast(fixture(QStringLiteral("forecast.json")));
        Overview b = a;
        QVERIFY(a == b);
        b.hours[3].temperature = std::nan("");
        QVERIFY(!(a == b));
        QVERIFY(!hourForecastsEqual(b.hours, b.hours)); // a NaN is never equal, even to itself
        b = a;
        b.days[2].sunset.reset();
        QVERIFY(!(a == b));
        QVERIFY(!daySlotsEqual(a.days, a.days.mid(1)));
        QVERIFY(daySlotsEqual({}, {}));
    }
};

// Runs the test class under a QCoreApplication; the moc include below is needed because the
// Q_OBJECT class is defined in this source file.
PELMORA_TEST_MAIN(QCoreApplication, TestWeatherService)
#include "tst_WeatherService.moc"
