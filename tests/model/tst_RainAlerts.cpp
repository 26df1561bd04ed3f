/*
 * Tests WeatherModel's rain line and rain notification. Slots of quarter-hour precipitation,
 * starting at a fixed noon on a fake clock, are turned into a summary line, and checkRainAlert
 * decides whether to post to the fake notification center, records the time in lastRainAlert and
 * spaces alerts more than two hours apart. The raw settings keys "macRainAlerts" and
 * "lastRainAlert" are the ones Keys::rainAlerts and Keys::lastRainAlert read, so tests set them
 * directly before a model is made. A local HTTP server shows that refreshes fetch the quarter
 * hours and that a failed fetch leaves no line and no alert.
 */
#include "FakeClock.h"
#include "FakeGeocoder.h"
#include "FakeNotificationCenter.h"
#include "MemorySettingsStore.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "model/WeatherModel.h"
#include "pictures/Gallery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

const QString forecastPath = QStringLiteral("/v1/forecast");
const Coordinate berlin{52.52, 13.405};
// 12:00:00.750 UTC on 15 June 2026.
const QDateTime noon = QDateTime(QDate(2026, 6, 15), QTime(12, 0, 0, 750), Qt::UTC);
// The same instant as noon in seconds since 1970, fraction kept; lastRainAlert stores this value.
const double noonSeconds = 1781524800.75;

// Slot i starts i × 900 s (a quarter hour) after noon; only its precipitation varies between
// tests.
QList<ForecastSlot> slotsOf(const QList<double> &precipitation)
{
    QList<ForecastSlot> slots;
    for (qsizetype i = 0; i < precipitation.size(); ++i)
        slots.append({noon.addSecs(i * 900), precipitation[i], 3, 10});
    return slots;
}

QList<double> repeated(double value, int count)
{
    return QList<double>(count, value);
}

// The fixture's quarter-hour answer with other precipitation.
QByteArray quarterHours(const QList<double> &precipitation)
{
    // Keeps the fixture's other fields and replaces only the minutely_15 precipitation array.
    QJsonObject root = QJsonDocument::fromJson(fixture(QStringLiteral("minutely.json"))).object();
    QJsonObject minutely = root.value(u"minutely_15"_qs).toObject();
    QJsonArray values;
    for (double p : precipitation)
        values.append(p);
    minutely.insert(u"precipitation"_qs, values);
    root.insert(u"minutely_15"_qs, minutely);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

} // namespace

class TestRainAlerts : public QObject
{
    Q_OBJECT

    Fakes m_fakes{};

    QList<NotificationRequest> posted() const { return m_fakes.notifications->added; }

private Q_SLOTS:
    void initTestCase()
    {
        // No catalogs: a refresh chooses no picture, so nothing is downloaded.
        Gallery::setCatalogFolder(QStringLiteral(PELMORA_FIXTURES_DIR "/catalogs/none"));
    }

    void init()
    {
        m_fakes = installFakes();
        // The clock is reset to noon for each test, since alertContent and refreshesCheckForRain
        // move it on.
        m_fakes.clock->set(noon);
    }

    // Alerts are on and none was posted before.
    void lineAndAlert_data()
    {
        QTest::addColumn<QList<double>>("precipitation");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("alertTitle"); // empty: no alert

        // No slots give an empty line and no alert.
        QTest::newRow("no slots") << QList<double>() << "" << "";
        // Rain first appears at index 1, so 1 × 15 = 15 minutes, close enough to post an alert.
        QTest::newRow("rain in 15 minutes") << QList<double>{0, 0.4} + repeated(0, 15)
                                            << "Rain starts in about 15 minutes." << "Rain in about 15 minutes";
        QTest::newRow("rain in 30 minutes") << QList<double>{0, 0, 1.2} + repeated(0.5, 14)
                                            << "Rain starts in about 30 minutes." << "Rain in about 30 minutes";
        // Rain at 45 minutes is announced in the line but, unlike 15 or 30 minutes, posts no
        // alert.
        QTest::newRow("rain in 45 minutes") << QList<double>{0, 0, 0, 0.3} << "Rain starts in about 45 minutes." << "";
        // Two rainy slots then dry: the rain stops after 2 × 15 = 30 minutes.
        QTest::newRow("rain stopping in 30 minutes") << QList<double>{0.3, 0.2, 0} << "Rain now, stopping in about 30 minutes."
                                                     << "";
        QTest::newRow("seventeen dry") << repeated(0, 17) << "Dry for the next two hours." << "";
        QTest::newRow("seventeen rainy") << repeated(2, 17) << "Rain for the next two hours." << "";
        QTest::newRow("one rainy slot") << QList<double>{0.2} << "Rain for the next two hours." << "";
        // The first rain is at index 16, so 16 × 15 = 240 minutes, even though the dry and rainy
        // rows call the span two hours.
        QTest::newRow("rain at the last of 17") << repeated(0, 16) + QList<double>{0.1}
                                                << "Rain starts in about 240 minutes." << "";
        // 0.1 counts as rain while 0.09 does not.
        QTest::newRow("0.1 is rain") << QList<double>{0, 0.1, 0} << "Rain starts in about 15 minutes."
                                     << "Rain in about 15 minutes";
        QTest::newRow("0.09 is dry") << QList<double>{0.09, 0.09, 0.09} << "Dry for the next two hours." << "";
        // A NaN slot is read as dry: it neither starts rain nor continues it.
        QTest::newRow("NaN is dry") << QList<double>{std::nan(""), 0.5, 0} << "Rain starts in about 15 minutes."
                                    << "Rain in about 15 minutes";
        QTest::newRow("NaN ends the rain") << QList<double>{0.5, std::nan("")} << "Rain now, stopping in about 15 minutes."
                                           << "";
        // With two slots the line is given but no alert is posted, while the three-slot rows above
        // post one.
        QTest::newRow("only two slots") << QList<double>{0, 0.6} << "Rain starts in about 15 minutes." << "";
    }

    void lineAndAlert()
    {
        QFETCH(QList<double>, precipitation);
        QFETCH(QString, line);
        QFETCH(QString, alertTitle);
        WeatherModel model(*m_fakes.stored);
        model.settings().setValue(Keys::rainAlerts, true);
        model.setSlots(slotsOf(precipitation));
        QCOMPARE(model.rainSummary(), line);
        QCOMPARE(model.property("rainSummary").toString(), line);

        model.checkRainAlert(model.slots());
        QCOMPARE(posted().size(), alertTitle.isEmpty() ? 0 : 1);
        if (!alertTitle.isEmpty())
            QCOMPARE(posted()[0].title, alertTitle);
        // lastRainAlert stays 0 when nothing is posted and becomes noonSeconds when one is.
        QCOMPARE(model.settings().value(Keys::lastRainAlert), alertTitle.isEmpty() ? 0.0 : noonSeconds);
    }

    void alertSpacing_data()
    {
        QTest::addColumn<bool>("alertsOn");
        QTest::addColumn<double>("lastAlert"); // seconds since 1970; 0 means never
        QTest::addColumn<bool>("posts");
        QTest::newRow("first alert ever") << true << 0.0 << true;
        QTest::newRow("alerts off") << false << 0.0 << false;
        // Exactly 7200 s is not enough; the gap must exceed two hours, as the 7201 s row shows.
        QTest::newRow("exactly 7200 s ago") << true << noonSeconds - 7200 << false;
        QTest::newRow("7201 s ago") << true << noonSeconds - 7201 << true;
        // A last alert later than now, as after the clock is set back, blocks posting.
        QTest::newRow("clock set back behind the last alert") << true << noonSeconds + 3600 << false;
        QTest::newRow("clock set far back") << true << noonSeconds + 86400 << false;
    }

    void alertSpacing()
    {
        QFETCH(bool, alertsOn);
        QFETCH(double, lastAlert);
        QFETCH(bool, posts);
        m_fakes.settings->setValue(QStringLiteral("macRainAlerts"), alertsOn);
        m_fakes.settings->setValue(QStringLiteral("lastRainAlert"), lastAlert);
        WeatherModel model(*m_fakes.stored);
        model.setSlots(slotsOf({0, 0.4, 0.4}));
        model.checkRainAlert(model.slots());
        QCOMPARE(posted().size(), posts ? 1 : 0);
        // When nothing is posted the stored time is left as it was.
        QCOMPARE(model.settings().value(Keys::lastRainAlert), posts ? noonSeconds : lastAlert);
    }

    void alertContent()
    {
        m_fakes.settings->setValue(QStringLiteral("macRainAlerts"), true);
        WeatherModel model(*m_fakes.stored);
        // Rain at index 2 gives 30 minutes.
        model.setSlots(slotsOf({0, 0, 3.0}));
        model.setPlace(QStringLiteral("Berlin"));
        model.checkRainAlert(model.slots());
        QCOMPARE(posted().size(), 1);
        QCOMPARE(posted()[0].title, QStringLiteral("Rain in about 30 minutes"));
        QCOMPARE(posted()[0].body, QStringLiteral("Rain is on the way in Berlin."));
        QCOMPARE(posted()[0].identifier, QStringLiteral("rain-1781524800")); // the fraction dropped
        QVERIFY(posted()[0].defaultSound);
        // The time stored is the one the identifier names, read after the checks.
        QCOMPARE(m_fakes.settings->value(QStringLiteral("lastRainAlert")).toDouble(), noonSeconds);

        // Three hours on is past the spacing; the identifier becomes 1781524800 + 10800 =
        // 1781535600, and the empty place drops "in Berlin" from the body.
        m_fakes.clock->advance(std::chrono::hours(3));
        model.setPlace(QString());
        model.checkRainAlert(model.slots());
        QCOMPARE(posted().size(), 2);
        QCOMPARE(posted()[1].body, QStringLiteral("Rain is on the way."));
        QCOMPARE(posted()[1].identifier, QStringLiteral("rain-1781535600"));
    }

    void refreshesCheckForRain()
    {
        TestHttpServer server;
        m_fakes.settings->setValue(QStringLiteral("forecastBaseURL"), server.baseUrl().toString());
        m_fakes.settings->setValue(QStringLiteral("macRainAlerts"), true);
        bool quarterHoursWork = true;
        // Requests without minutely_15 get the ordinary forecast fixture; quarter-hour requests
        // get rain from the second slot on, or a 500 once quarterHoursWork is cleared.
        server.handle(forecastPath, [&](const TestHttpServer::Request &request) {
            if (!request.query.hasQueryItem(QStringLiteral("minutely_15")))
                return TestHttpServer::Reply{200, "application/json", fixture(QStringLiteral("forecast.json"))};
            if (!quarterHoursWork)
                return TestHttpServer::Reply{500, "text/plain", "down"};
            return TestHttpServer::Reply{200, "application/json", quarterHours(QList<double>{0, 0.7} + repeated(0.7, 15))};
        });
        // The reverse geocoder's answer supplies the place named in the alert body.
        m_fakes.geocoder->reverseAnswer = {{berlin, QStringLiteral("Berlin"), QString()}};
        WeatherModel model(*m_fakes.stored);

        finish(model.applyLocation(berlin));
        QCOMPARE(model.rainSummary(), QStringLiteral("Rain starts in about 15 minutes."));
        QCOMPARE(posted().size(), 1);
        QCOMPARE(posted()[0].body, QStringLiteral("Rain is on the way in Berlin."));

        // Ten minutes on, rain is still ahead, but one alert in two hours is enough.
        m_fakes.clock->advance(std::chrono::seconds(600));
        // Six hundred seconds is within the spacing, so no second alert.
        finish(model.refresh());
        QCOMPARE(posted().size(), 1);

        // Without slots there is no line and nothing to announce.
        quarterHoursWork = false;
        // Three hours would allow another alert, but with the quarter hours failing there are no
        // slots, no line and no post.
        m_fakes.clock->advance(std::chrono::hours(3));
        finish(model.refresh());
        QCOMPARE(model.rainSummary(), QString());
        QCOMPARE(posted().size(), 1);
    }

    void switchingAlerts()
    {
        WeatherModel model(*m_fakes.stored);
        model.settings().setValue(Keys::rainAlerts, false);
        QCOMPARE(m_fakes.settings->value(QStringLiteral("macRainAlerts")), QVariant(false));
        // Turning alerts off asks for no authorization; turning them on asks once, and both write
        // the "macRainAlerts" key.
        QCOMPARE(m_fakes.notifications->authorizationRequests, 0);
        model.settings().setValue(Keys::rainAlerts, true);
        QCOMPARE(m_fakes.settings->value(QStringLiteral("macRainAlerts")), QVariant(true));
        QCOMPARE(m_fakes.notifications->authorizationRequests, 1);
    }
};

PELMORA_TEST_MAIN(QCoreApplication, TestRainAlerts)
#include "tst_RainAlerts.moc"
