/*
 * Tests how a WeatherModel finds its place and fetches weather: stored defaults, the daily reset
 * of the browse offset, location answers and failures, the typed-city fallback, the demo place,
 * the light text look and the parsing of artist lists. A local test server answers the forecast
 * path, telling quarter-hour requests from forecast requests by the minutely_15 item, and both the
 * forecast and radar base URLs point at it. Fakes for location, geocoder, clock and settings are
 * installed fresh in each init, and each test builds its own model from them. An empty catalog
 * folder, set once for the class, keeps refreshes from downloading pictures.
 */
#include "FakeClock.h"
#include "FakeGeocoder.h"
#include "FakeLocationSource.h"
#include "MemorySettingsStore.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "model/WeatherModel.h"
#include "pictures/Gallery.h"

namespace {

// The one path that both forecast and quarter-hour requests use.
const QString forecastPath = QStringLiteral("/v1/forecast");
// The coordinate the fake location source answers with in most tests.
const Coordinate berlin{52.52, 13.405};

} // namespace

class TestWeatherModel : public QObject
{
    Q_OBJECT

    Fakes m_fakes{};
    // Rebuilt in each init so every test counts its requests from zero.
    std::unique_ptr<TestHttpServer> m_server;

    // Forecast and quarter-hour requests share one path; they differ by their items.
    void serveWeather(bool forecastWorks = true)
    {
        // Quarter-hour requests always get the minutely fixture; with forecastWorks false only the
        // forecast gets a 500, so a test can fail one fetch while the other succeeds.
        m_server->handle(forecastPath, [forecastWorks](const TestHttpServer::Request &request) {
            if (request.query.hasQueryItem(QStringLiteral("minutely_15")))
                return TestHttpServer::Reply{200, "application/json", fixture(QStringLiteral("minutely.json"))};
            if (!forecastWorks)
                return TestHttpServer::Reply{500, "text/plain", "down"};
            return TestHttpServer::Reply{200, "application/json", fixture(QStringLiteral("forecast.json"))};
        });
    }

    // Counts both kinds of request on the shared path, so each refresh adds 2.
    int weatherRequests() const { return int(m_server->requests(forecastPath).size()); }

private Q_SLOTS:
    void initTestCase()
    {
        // No catalogs: a refresh chooses no picture, so nothing is downloaded.
        Gallery::setCatalogFolder(QStringLiteral(PELMORA_FIXTURES_DIR "/catalogs/none"));
    }

    void init()
    {
        m_fakes = installFakes();
        m_server = std::make_unique<TestHttpServer>();
        // Written before any model is built, since the model takes its base URL from these
        // settings.
        m_fakes.settings->setValue(QStringLiteral("forecastBaseURL"), m_server->baseUrl().toString());
        // New York lies in a radar region: its probe asks this server too, and finds nothing.
        m_fakes.settings->setValue(QStringLiteral("radarBaseURL"), m_server->baseUrl().toString());
        serveWeather();
    }

    void startsEmpty()
    {
        WeatherModel model(*m_fakes.stored);
        // A model that is built but not started has no place, forecast or slots, a centred focus,
        // brightness 0.3 and zoom 1.
        QCOMPARE(model.status(), WeatherModel::findingYouStatus);
        QVERIFY(model.place().isEmpty());
        QVERIFY(!model.overview());
        QVERIFY(model.slots().isEmpty());
        QCOMPARE(model.focus(), QPointF(0.5, 0.5));
        QCOMPARE(model.brightness(), 0.3);
        QCOMPARE(model.zoom(), 1.0);
        QVERIFY(!model.isStarted());
        // Stored settings read their defaults while absent.
        QCOMPARE(model.settings().value(Keys::textLook), QStringLiteral("auto"));
        QCOMPARE(model.settings().value(Keys::matchWeather), true);
        QCOMPARE(model.settings().value(Keys::artStyle), 2);
        QCOMPARE(model.settings().value(Keys::pictureKind), 0);
        QCOMPARE(model.settings().value(Keys::rainAlerts), false);
        QCOMPARE(model.settings().value(Keys::lastRainAlert), 0.0);
        // Settings written through the model land under their keys.
        model.settings().setValue(Keys::rainAlerts, true);
        model.settings().setValue(Keys::hourlyPainting, true);
        // rainAlerts is stored under the raw key macRainAlerts, while hourlyPainting keeps its own
        // name.
        QCOMPARE(m_fakes.settings->value(QStringLiteral("macRainAlerts")), QVariant(true));
        QCOMPARE(m_fakes.settings->value(QStringLiteral("hourlyPainting")), QVariant(true));
    }

    void browseOffsetResetsOnANewUtcDay_data()
    {
        QTest::addColumn<QString>("storedDay");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("day");
        // 9:00 UTC is 5:00 in New York in June, so the UTC and local dates agree in the first
        // three rows.
        const QDateTime morning(QDate(2026, 6, 15), QTime(9, 0), Qt::UTC);
        QTest::newRow("same day keeps it") << "2026-06-15" << morning << 5 << "2026-06-15";
        QTest::newRow("new day resets it") << "2026-06-14" << morning << 0 << "2026-06-15";
        QTest::newRow("first launch") << "" << morning << 0 << "2026-06-15";
        // 23:30 in New York on the 14th is already the 15th in UTC.
        QTest::newRow("evening behind UTC") << "2026-06-14" << QDateTime(QDate(2026, 6, 15), QTime(3, 30), Qt::UTC) << 0
                                            << "2026-06-15";
    }

    void browseOffsetResetsOnANewUtcDay()
    {
        QFETCH(QString, storedDay);
        QFETCH(QDateTime, now);
        QFETCH(int, offset);
        QFETCH(QString, day);
        // Local time is New York, so the day has to come from UTC and not the local date; the
        // stored offset is always 5, and only the stored day decides whether it survives.
        setLocalTimeZone("America/New_York");
        m_fakes.clock->set(now);
        if (!storedDay.isEmpty())
            m_fakes.settings->setValue(QStringLiteral("offsetDay"), storedDay);
        m_fakes.settings->setValue(QStringLiteral("paintingOffset"), 5);
        // The reset is already done by the constructor, before any start.
        WeatherModel model(*m_fakes.stored);
        QCOMPARE(model.settings().value(Keys::paintingOffset), offset);
        QCOMPARE(model.settings().value(Keys::offsetDay), day);
    }

    void startOnce()
    {
        WeatherModel model(*m_fakes.stored);
        model.start();
        // A second start adds no requests: there is one permission request and one location
        // request.
        model.start();
        QVERIFY(model.isStarted());
        QCOMPARE(m_fakes.location->permissionRequests, 1);
        QCOMPARE(m_fakes.location->locationRequests, 1);
        // The first weather comes with the location answer, not at once.
        QCOMPARE(weatherRequests(), 0);
    }

    void locationAnswerLooksThePlaceUpOnce()
    {
        m_fakes.geocoder->reverseAnswer = {{berlin, QStringLiteral("Berlin"), QStringLiteral("Mitte")}};
        WeatherModel model(*m_fakes.stored);
        m_fakes.location->answer(berlin);
        QTRY_COMPARE(model.status(), QString());
        QCOMPARE(model.place(), QStringLiteral("Berlin"));
        QCOMPARE(model.location(), std::optional(berlin));
        // The Berlin answer brings a forecast of 16 days and 17 slots.
        QCOMPARE(model.overview()->days.size(), 16);
        QCOMPARE(model.slots().size(), 17);

        // A second, different location fetches the weather again, two more requests, but is not
        // looked up again, so the place stays Berlin.
        m_fakes.location->answer({52.4, 13.1});
        QTRY_COMPARE(weatherRequests(), 4);
        QCOMPARE(m_fakes.geocoder->reverseLookups.size(), 1);
        QCOMPARE(model.place(), QStringLiteral("Berlin"));
        QTRY_COMPARE(model.location(), std::optional(Coordinate{52.4, 13.1}));
    }

    void nameless_placemark_is_looked_up_again()
    {
        // A placemark with neither field set leaves the place empty.
        m_fakes.geocoder->reverseAnswer = {{berlin, QString(), QString()}};
        WeatherModel model(*m_fakes.stored);
        m_fakes.location->answer(berlin);
        QTRY_COMPARE(model.status(), QString());
        QVERIFY(model.place().isEmpty());
        // With only the third field set, that field becomes the place; in the Berlin test the
        // second field won while both were set.
        m_fakes.geocoder->reverseAnswer = {{berlin, QString(), QStringLiteral("Tiergarten")}};
        m_fakes.location->answer(berlin);
        QTRY_COMPARE(model.place(), QStringLiteral("Tiergarten"));
        // An empty place name leads to a second lookup for the same coordinate.
        QCOMPARE(m_fakes.geocoder->reverseLookups.size(), 2);
        QTRY_COMPARE(weatherRequests(), 4);
    }

    void failedReverseLookupStillRefreshes()
    {
        // No reverse answer is set, so the lookup gives nothing, yet the weather still loads and
        // the status clears.
        WeatherModel model(*m_fakes.stored);
        m_fakes.location->answer(berlin);
        QTRY_COMPARE(model.status(), QString());
        QVERIFY(model.place().isEmpty());
    }

    void bothFetchesRunTogether()
    {
        // Every reply here carries 300 as its fourth field; the test then sees both requests on
        // the server while the overview is still empty.
        m_server->handle(forecastPath, [](const TestHttpServer::Request &request) {
            const bool quarter = request.query.hasQueryItem(QStringLiteral("minutely_15"));
            return TestHttpServer::Reply{200, "application/json",
                                         fixture(quarter ? QStringLiteral("minutely.json") : QStringLiteral("forecast.json")),
                                         300};
        });
        WeatherModel model(*m_fakes.stored);
        m_fakes.location->answer(berlin);
        QTRY_COMPARE(weatherRequests(), 2);
        QVERIFY(!model.overview()); // both asked before either answered
        QTRY_COMPARE(model.status(), QString());
    }

    void forecastFailureKeepsTheSlots()
    {
        // Only the forecast fails: the status reports the failure and there is no overview, yet
        // the slots still number 17.
        serveWeather(false);
        WeatherModel model(*m_fakes.stored);
        m_fakes.location->answer(berlin);
        QTRY_COMPARE(model.status(), WeatherModel::loadFailedStatus);
        QVERIFY(!model.overview());
        QCOMPARE(model.slots().size(), 17);
    }

    void locationFailure_data()
    {
        QTest::addColumn<QString>("typedCity");
        QTest::addColumn<QString>("expectedPlace");
        QTest::addColumn<QString>("expectedStatus");
        // Typed text is trimmed before use, so the blank row has nothing to geocode; a result
        // without a name keeps the trimmed typed text as the place, while one without a coordinate
        // leaves the status at locationOffStatus.
        QTest::newRow("no typed city") << "" << ""
                                       << "Turn on location services for Pelmora in this computer's privacy settings, "
                                          "or type your city in Pelmora's Settings.";
        QTest::newRow("blank typed city") << " \t " << "" << WeatherModel::locationOffStatus;
        QTest::newRow("unknown city") << "Atlantis" << "" << WeatherModel::locationOffStatus;
        QTest::newRow("city without locality") << "  Saint-Malo\t" << "Saint-Malo" << "";
        QTest::newRow("city with locality") << "nyc" << "New York" << "";
    }

    void locationFailure()
    {
        QFETCH(QString, typedCity);
        QFETCH(QString, expectedPlace);
        QFETCH(QString, expectedStatus);
        m_fakes.geocoder->places.insert(QStringLiteral("Saint-Malo"), {{Coordinate{48.65, -2.0}, QString(), QString()}});
        m_fakes.geocoder->places.insert(QStringLiteral("nyc"), {{Coordinate{40.7, -74.0}, QStringLiteral("New York"), QString()}});
        m_fakes.geocoder->places.insert(QStringLiteral("Atlantis"), {{std::nullopt, QStringLiteral("Atlantis"), QString()}});
        m_fakes.settings->setValue(QStringLiteral("manualCity"), typedCity);
        WeatherModel model(*m_fakes.stored);
        m_fakes.location->fail();
        QTRY_COMPARE(model.status(), expectedStatus);
        QCOMPARE(model.place(), expectedPlace);
        // Whenever something is typed, the geocoder is asked exactly once, with the trimmed text.
        if (!typedCity.trimmed().isEmpty())
            QCOMPARE(m_fakes.geocoder->geocodedTexts, QStringList{typedCity.trimmed()});
        // A forecast exists exactly when the status is clear.
        QCOMPARE(bool(model.overview()), expectedStatus.isEmpty());
    }

    void locationFailureWithAKnownPlaceChangesNothing()
    {
        m_fakes.settings->setValue(QStringLiteral("manualCity"), QStringLiteral("nyc"));
        WeatherModel model(*m_fakes.stored);
        m_fakes.location->answer(berlin);
        QTRY_COMPARE(model.status(), QString());
        m_fakes.location->fail(); // answered at once: the known place stays
        QVERIFY(m_fakes.geocoder->geocodedTexts.isEmpty());
        QCOMPARE(model.location(), std::optional(berlin));
        // Still only the two requests from the Berlin answer.
        QCOMPARE(weatherRequests(), 2);
    }

    void tickAsksForALocation()
    {
        WeatherModel model(*m_fakes.stored);
        // A tick with no known place asks for a location but fetches no weather.
        finish(model.timerFired());
        QCOMPARE(m_fakes.location->locationRequests, 1);
        QCOMPARE(weatherRequests(), 0);
    }

    void demoPlaceIgnoresTheComputersLocation()
    {
        m_fakes.settings->setValue(QStringLiteral("demoPlace"), QStringLiteral("yes"));
        m_fakes.settings->setValue(QStringLiteral("manualCity"), QStringLiteral("nyc"));
        m_fakes.geocoder->places.insert(QStringLiteral("nyc"), {{Coordinate{40.7, -74.0}, QStringLiteral("New York"), QString()}});
        WeatherModel model(*m_fakes.stored);
        model.start();
        QCOMPARE(m_fakes.location->locationRequests, 1); // the start still asks once

        // With the demo place set, the computer's answer is ignored: no weather and no reverse
        // lookup.
        m_fakes.location->answer(berlin);
        finish(model.timerFired()); // nothing known yet: nothing fetched
        QCOMPARE(weatherRequests(), 0);
        QVERIFY(m_fakes.geocoder->reverseLookups.isEmpty());

        m_fakes.location->fail(); // the typed city is tried
        QTRY_COMPARE(model.place(), QStringLiteral("New York"));
        // The typed city brings one refresh, two requests.
        QTRY_COMPARE(weatherRequests(), 2);

        finish(model.timerFired()); // each tick refreshes the typed city
        QCOMPARE(weatherRequests(), 4);
        QCOMPARE(m_fakes.location->locationRequests, 1);
        // The latitude is sent with four decimals, so 40.7 goes out as 40.7000.
        QCOMPARE(m_server->requests(forecastPath).last().query.queryItemValue(QStringLiteral("latitude")), QStringLiteral("40.7000"));
    }

    void lightLook_data()
    {
        QTest::addColumn<QString>("look");
        QTest::addColumn<double>("brightness");
        QTest::addColumn<bool>("light");
        // Under auto the look is light only above 0.78: 0.79 is light, 0.78 is not. An unknown
        // text at 0.9 is not light, so it is not handled as auto.
        QTest::newRow("light") << "light" << 0.1 << true;
        QTest::newRow("dark") << "dark" << 0.9 << false;
        QTest::newRow("auto bright") << "auto" << 0.79 << true;
        QTest::newRow("auto at 0.78") << "auto" << 0.78 << false;
        QTest::newRow("unknown text") << "sepia" << 0.9 << false;
    }

    void lightLook()
    {
        QFETCH(QString, look);
        QFETCH(double, brightness);
        QFETCH(bool, light);
        WeatherModel model(*m_fakes.stored);
        model.settings().setValue(Keys::textLook, look);
        model.setBrightness(brightness);
        QCOMPARE(model.isLightLook(), light);
    }

    void artistSets()
    {
        // Empty text gives an empty set.
        QCOMPARE(WeatherModel::artistSet(QString()), QSet<QString>());
        // Splits on commas and drops empty pieces, but keeps spaces, so " 56" is its own entry.
        QCOMPARE(WeatherModel::artistSet(QStringLiteral(",12,,34, 56,")),
                 (QSet<QString>{QStringLiteral("12"), QStringLiteral("34"), QStringLiteral(" 56")}));
        WeatherModel model(*m_fakes.stored);
        model.settings().setValue(Keys::myArtists, QStringLiteral("7,7,9"));
        // Duplicates collapse, so "7,7,9" gives two artists.
        QCOMPARE(model.myArtistSet(), (QSet<QString>{QStringLiteral("7"), QStringLiteral("9")}));
        // Favourite artists stay empty when nothing is stored for them.
        QVERIFY(model.favoriteArtistSet().isEmpty());
    }
};

// Runs the test class under a QCoreApplication.
PELMORA_TEST_MAIN(QCoreApplication, TestWeatherModel)
#include "tst_WeatherModel.moc"
