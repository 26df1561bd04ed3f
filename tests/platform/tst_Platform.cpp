/*
 * Tests the platform layer's settings stores, endpoint choice, HTTP client and online geocoder
 * against in-memory fakes, a temporary INI file or a local TestHttpServer. init() installs fresh
 * fakes before each test, so a setting written by one test, such as a base URL pointed at a local
 * server, never reaches the next. The HTTP tests fix what a caller gets on any status, on a stall
 * and on a refused connection. The geocoder tests fix how searches, qualified names, suggestions,
 * cancellation and reverse lookups turn server answers into places, and that errors give empty
 * results.
 */
#include "FakeClock.h"
#include "MemorySettingsStore.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "platform/Endpoints.h"
#include "platform/Http.h"
#include "platform/IniSettingsStore.h"
#include "platform/OnlineGeocoder.h"
#include "platform/Platform.h"

#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>

using namespace std::chrono_literals;

class TestPlatform : public QObject
{
    Q_OBJECT

    Fakes m_fakes{};

private Q_SLOTS:
    void init() { m_fakes = installFakes(); }

    // Each row stores one value and lists what the bool, int and double readers return for it;
    // wherever the value does not read as that type, the default comes back.
    void typedReads_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("asBool");
        QTest::addColumn<int>("asInt");
        QTest::addColumn<double>("asDouble");

        // Defaults: true, 7, 0.5.
        QTest::newRow("absent") << QVariant() << true << 7 << 0.5;
        // A stored bool reads as int 0 but not as a double, which keeps its 0.5 default.
        QTest::newRow("bool false") << QVariant(false) << false << 0 << 0.5;
        // The text false reads as a bool but not as a number, so the int and double keep their
        // defaults.
        QTest::newRow("text false") << QVariant(QStringLiteral("false")) << false << 7 << 0.5;
        // Bool text is read without regard to case.
        QTest::newRow("text TRUE") << QVariant(QStringLiteral("TRUE")) << true << 7 << 0.5;
        // The text 0 reads as false and as zero in both numeric forms.
        QTest::newRow("text 0") << QVariant(QStringLiteral("0")) << false << 0 << 0.0;
        QTest::newRow("int 3") << QVariant(3) << true << 3 << 3.0;
        // Decimal text does not read as an int, so the int default of 7 stays.
        QTest::newRow("text 2.25") << QVariant(QStringLiteral("2.25")) << true << 7 << 2.25;
        QTest::newRow("garbage") << QVariant(QStringLiteral("maybe")) << true << 7 << 0.5;
        // The text nan is not taken as a double; the 0.5 default comes back.
        QTest::newRow("nan") << QVariant(QStringLiteral("nan")) << true << 7 << 0.5;
    }

    void typedReads()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, asBool);
        QFETCH(int, asInt);
        QFETCH(double, asDouble);
        MemorySettingsStore store;
        // The absent row stores nothing, so every reader sees an unset key.
        if (stored.isValid())
            store.setValue(QStringLiteral("k"), stored);
        QCOMPARE(store.boolValue(QStringLiteral("k"), true), asBool);
        QCOMPARE(store.intValue(QStringLiteral("k"), 7), asInt);
        QCOMPARE(store.doubleValue(QStringLiteral("k"), 0.5), asDouble);
    }

    void iniFileKeepsTypesAsText()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Pelmora.conf"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[General]\nmatchWeather=false\nautoWallpaper=true\nartStyle=4\nmanualCity=Saint-Malo\n");
        }
        IniSettingsStore store(path);
        QCOMPARE(store.boolValue(QStringLiteral("matchWeather"), true), false);
        QCOMPARE(store.boolValue(QStringLiteral("autoWallpaper"), false), true);
        QCOMPARE(store.intValue(QStringLiteral("artStyle"), 2), 4);
        QCOMPARE(store.stringValue(QStringLiteral("manualCity")), QStringLiteral("Saint-Malo"));
        // A key the file never held is reported absent.
        QVERIFY(!store.contains(QStringLiteral("demoPlace")));

        store.setValue(QStringLiteral("perDisplay"), true);
        store.remove(QStringLiteral("manualCity"));
        // flush writes the change to disk, which the second store on the same path then reads.
        store.flush();
        IniSettingsStore reread(path);
        QCOMPARE(reread.boolValue(QStringLiteral("perDisplay"), false), true);
        QVERIFY(!reread.contains(QStringLiteral("manualCity")));
    }

    // An unset forecast setting, and any value that is not a usable web address, fall back to the
    // built-in forecast server.
    void endpointsFallBackOnUnusableSettings()
    {
        m_fakes.settings->remove(QStringLiteral("forecastBaseURL"));
        QCOMPARE(Endpoints::forecast(), QUrl(QStringLiteral("https://api.open-meteo.com")));
        // A plain http address on a local port is taken as given.
        m_fakes.settings->setValue(QStringLiteral("forecastBaseURL"), QStringLiteral("http://127.0.0.1:8080"));
        QCOMPARE(Endpoints::forecast(), QUrl(QStringLiteral("http://127.0.0.1:8080")));
        // A non-web scheme, text that is no URL, and a scheme with no host are all refused.
        for (const char *bad : {"file:///etc/passwd", "not a url", "https://"}) {
            m_fakes.settings->setValue(QStringLiteral("forecastBaseURL"), QString::fromLatin1(bad));
            QCOMPARE(Endpoints::forecast(), QUrl(QStringLiteral("https://api.open-meteo.com")));
        }
    }

    // A 404 comes back as an ordinary response with its status, type and body, not as an error,
    // and the query in the URL reaches the server unchanged.
    void httpGetReturnsAnyStatus()
    {
        TestHttpServer server;
        server.reply(QStringLiteral("/a"), {404, "text/plain", "gone"});
        const HttpResponse r = finish(Http::get(server.baseUrl().resolved(QUrl("/a?x=1")), {}));
        QCOMPARE(r.status, 404);
        QCOMPARE(r.contentType, QByteArray("text/plain"));
        QCOMPARE(r.body, QByteArray("gone"));
        QCOMPARE(server.requests().value(0).target, QByteArray("/a?x=1"));
    }

    void httpStallAndRefusalFailWithoutTheAddress()
    {
        TestHttpServer server;
        server.reply(QStringLiteral("/stall"), {.body = {}, .stall = true});
        // The URL carries a key-like query item, so the test can check that it never appears in
        // the error text.
        const QUrl stalled = server.baseUrl().resolved(QUrl("/stall?apikey=secret-key"));
        try {
            // The options are given by position: a 200 ms timeout, with the second field left
            // empty.
            finish(Http::get(stalled, {200ms, {}}));
            QFAIL("a stalled transfer must fail");
        } catch (const NetworkError &e) {
            QCOMPARE(e.kind(), NetworkError::Kind::TimedOut);
            QVERIFY(!QString::fromUtf8(e.what()).contains(u"secret-key"));
        }

        QUrl refused = server.baseUrl();
        refused.setPort(1); // nothing listens there
        // Any NetworkError kind passes here; only the stall is pinned to TimedOut.
        QVERIFY_THROWS_EXCEPTION(NetworkError, finish(Http::get(refused, {2s, {}})));
    }

    void geocodeTypedCity()
    {
        TestHttpServer server;
        m_fakes.settings->setValue(QStringLiteral("geocodingBaseURL"), server.baseUrl().toString());
        server.reply(QStringLiteral("/v1/search"),
                     {200, "application/json",
                      R"({"results":[{"id":2988507,"name":"Paris","latitude":48.85341,"longitude":2.3488,)"
                      R"("country":"France"},{"name":"Paris","latitude":33.66,"longitude":-95.55}]})"});
        OnlineGeocoder geocoder;
        // The ampersand must reach the server inside the name item instead of splitting the query,
        // as the decoded check below confirms.
        const QList<Placemark> found = finish(geocoder.geocode(QStringLiteral("Paris & Co")));
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].locality, QStringLiteral("Paris"));
        // The first result's coordinates become its location; the second result has no country and
        // still counts.
        QCOMPARE(found[0].location, std::optional(Coordinate{48.85341, 2.3488}));
        QCOMPARE(server.requests().value(0).query.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded),
                 QStringLiteral("Paris & Co"));

        // A body with no results, and a server error, both give an empty list rather than an
        // exception.
        server.reply(QStringLiteral("/v1/search"), {200, "application/json", R"({"generationtime_ms":0.5})"});
        QVERIFY(finish(geocoder.geocode(QStringLiteral("Nowhere"))).isEmpty());
        server.reply(QStringLiteral("/v1/search"), {500, "text/plain", "oops"});
        QVERIFY(finish(geocoder.geocode(QStringLiteral("Paris"))).isEmpty());
    }

    // A picked suggestion reads "name, region, country": the service searches names only, so the
    // name is searched and the qualifiers chosen among its places; when they name none, the text
    // is searched as it stands.
    void geocodeQualifiedText()
    {
        TestHttpServer server;
        m_fakes.settings->setValue(QStringLiteral("geocodingBaseURL"), server.baseUrl().toString());
        // Only the exact name Paris finds places, so a search for a full qualified text comes back
        // empty.
        server.handle(QStringLiteral("/v1/search"), [](const TestHttpServer::Request &request) {
            if (request.query.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded) != u"Paris")
                return TestHttpServer::Reply{200, "application/json", R"({"generationtime_ms":0.5})"};
            return TestHttpServer::Reply{
                200, "application/json",
                R"({"results":[{"name":"Paris","latitude":48.85,"longitude":2.35,"admin1":"Île-de-France",)"
                R"("country":"France","country_code":"FR"},{"name":"Paris","latitude":33.66,"longitude":-95.55,)"
                R"("admin1":"Texas","admin2":"Lamar","country":"United States","country_code":"US"}]})"};
        });
        OnlineGeocoder geocoder;

        // Texas and United States match only the second place's admin1 and country.
        QList<Placemark> found = finish(geocoder.geocode(QStringLiteral("Paris, Texas, United States")));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].location, std::optional(Coordinate{33.66, -95.55}));
        const auto request = server.requests().value(0);
        QCOMPARE(request.query.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded), QStringLiteral("Paris"));
        QCOMPARE(request.query.queryItemValue(QStringLiteral("count")), QStringLiteral("100"));

        // A two-letter qualifier is matched against the country code regardless of case, so fr
        // picks the French place.
        found = finish(geocoder.geocode(QStringLiteral("Paris, fr")));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].location, std::optional(Coordinate{48.85, 2.35}));

        // The log is cleared, so requests() lists only this lookup's searches.
        server.clearLog();
        QVERIFY(finish(geocoder.geocode(QStringLiteral("Paris, Ohio"))).isEmpty());
        QStringList asked;
        for (const auto &sent : server.requests())
            asked.append(sent.query.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded));
        // Ohio names neither place, so after the name search the whole text is searched as well,
        // and that finds nothing.
        QCOMPARE(asked, QStringList({u"Paris"_qs, u"Paris, Ohio"_qs}));
    }

    void suggestPopulatedPlaces()
    {
        TestHttpServer server;
        m_fakes.settings->setValue(QStringLiteral("geocodingBaseURL"), server.baseUrl().toString());
        server.reply(QStringLiteral("/v1/search"),
                     {200, "application/json",
                      R"({"results":[{"name":"Paris","feature_code":"PPLC","admin1":"Île-de-France","country":"France"},)"
                      R"({"name":"Paris-Orly","feature_code":"AIRP","country":"France"},)"
                      R"({"name":"Parish Lake","country":"Canada"},)"
                      R"({"name":"Paris","feature_code":"PPLA2","admin1":"Texas","country":"United States"},)"
                      R"({"name":"Pariser Platz","feature_code":"PPLX","admin1":"Berlin","country":"Berlin"},)"
                      R"({"name":"Parisot","feature_code":"PPL"}]})"});
        OnlineGeocoder geocoder;
        const QList<PlaceSuggestion> found = finish(geocoder.suggest(QStringLiteral("Pari"), {}));
        // The airport and the entry with no feature code are dropped, while the four PPL-coded
        // places are kept in order. The detail joins admin1 and country with a comma, shows one of
        // them when both are equal, and is empty when both are missing.
        const QList<PlaceSuggestion> expected{{u"Paris"_qs, u"Île-de-France, France"_qs},
                                              {u"Paris"_qs, u"Texas, United States"_qs},
                                              {u"Pariser Platz"_qs, u"Berlin"_qs},
                                              {u"Parisot"_qs, {}}};
        QCOMPARE(found, expected);
        QCOMPARE(server.requests().value(0).query.queryItemValue(QStringLiteral("name")), QStringLiteral("Pari"));

        // A server error gives no suggestions, not an exception.
        server.reply(QStringLiteral("/v1/search"), {500, "text/plain", "oops"});
        QVERIFY(finish(geocoder.suggest(QStringLiteral("Pari"), {})).isEmpty());
    }

    void aStoppedSuggestionGivesNone()
    {
        TestHttpServer server;
        m_fakes.settings->setValue(QStringLiteral("geocodingBaseURL"), server.baseUrl().toString());
        server.reply(QStringLiteral("/v1/search"), {.body = {}, .stall = true});
        OnlineGeocoder geocoder;
        std::stop_source stop;
        auto suggesting = geocoder.suggest(QStringLiteral("Pari"), stop.get_token());
        // Waiting until the server holds the request makes the stop land while the answer is
        // stalled, not before the request is sent.
        QTRY_COMPARE(server.requests().size(), 1);
        stop.request_stop();
        // A stopped suggestion ends empty instead of throwing.
        QVERIFY(finish(std::move(suggesting)).isEmpty());
    }

    void reverseGeocodeIdentifiesItselfAndKeepsItsPace()
    {
        TestHttpServer server;
        m_fakes.settings->setValue(QStringLiteral("reverseGeocodingBaseURL"), server.baseUrl().toString());
        // script answers the first request with a place and the second with the service's error
        // body.
        server.script(QStringLiteral("/reverse"),
                      {{200, "application/json", R"({"name":"Mitte","address":{"town":"Berlin","country":"Germany"}})"},
                       {200, "application/json", R"({"error":"Unable to geocode"})"}});
        OnlineGeocoder geocoder;
        const QList<Placemark> found = finish(geocoder.reverseGeocode({52.52, 13.405}));
        QCOMPARE(found.size(), 1);
        // A town in the address fills the locality when no city is given.
        QCOMPARE(found[0].locality, QStringLiteral("Berlin"));
        QCOMPARE(found[0].name, QStringLiteral("Mitte"));
        const auto request = server.requests().value(0);
        QVERIFY(request.headers.value("user-agent").startsWith("Pelmora/"));
        // The latitude is sent with six decimals.
        QCOMPARE(request.query.queryItemValue(QStringLiteral("lat")), QStringLiteral("52.520000"));

        // The second lookup, at once, waits for the next second and finds nothing.
        QVERIFY(finish(geocoder.reverseGeocode({0, 0})).isEmpty());
        // The second lookup comes at once, so the geocoder waits 1000 ms on the fake clock before
        // asking; the error body then gives an empty list.
        QCOMPARE(m_fakes.clock->totalSlept, 1000ms);
        QCOMPARE(server.requests().size(), 2);
    }
};

PELMORA_TEST_MAIN(QCoreApplication, TestPlatform)
#include "tst_Platform.moc"
