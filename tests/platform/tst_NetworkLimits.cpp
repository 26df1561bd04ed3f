/*
 * Checks that each network request the program makes ends in its own failure, not a half-read
 * result, when a local test server cuts its answer short, trickles it in past a deadline or sends
 * more than a size limit. For each data row, delivered() starts from the whole answer of
 * wholeAnswer() and bends it by delivery kind. serve() then registers that reply on the server
 * path the request uses, and outcome() runs the request and reduces its result or caught error to
 * a short text, which is compared with the row's expected column. init() points every endpoint
 * setting at a fresh server before each row, and cleanup() lifts the deadline that trickling rows
 * lower. Further tests show how the inactivity timeout, the overall deadline, cancellation and the
 * body size limit are told apart.
 */
#include "FakeClock.h"
#include "MemorySettingsStore.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "pictures/ImageCache.h"
#include "platform/Http.h"
#include "platform/OnlineGeocoder.h"
#include "weather/ForecastDecoding.h"
#include "weather/NOAARadar.h"
#include "weather/WeatherService.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

using namespace std::chrono_literals;

namespace {

// The deadline of every request that meets a trickling answer here, so that the test stays quick.
constexpr std::chrono::milliseconds trickleDeadline{500};

// One value per request under test. wholeAnswer(), serve() and outcome() each switch on it, so a
// new kind needs a case in all three.
enum class RequestKind { Forecast, QuarterHours, Geocoding, ReverseGeocoding, RadarCapabilities, RadarTile, Picture };
// How the answer reaches the client: as sent, broken off before its end, dripped in slowly, or
// longer than the limit the request enforces.
enum class Delivery { Whole, CutShort, Trickling, Oversized };

// Forecast and quarter-hour requests share this path, so each row registers only one answer here.
const QString forecastPath = QStringLiteral("/v1/forecast");
const QString searchPath = QStringLiteral("/v1/search");
const QString reversePath = QStringLiteral("/reverse");
// Radar capabilities and radar tiles are both asked for at this path; for tiles, serve() tells the
// two apart by the query's request item.
const QString conusPath = QStringLiteral("/geoserver/conus/conus_bref_qcd/ows");
const QString picturePath = QStringLiteral("/art/picture.jpg");

constexpr double newYorkLatitude = 40.7128;
constexpr double newYorkLongitude = -74.006;
// rainTile() colours the pixels around this point, and the tile row expects the lookup at New
// York's coordinates to read rain there.
const QPoint newYorkPixel(175, 32);
// Used only to build a tile one byte past this size; the picture limit is used to pad the JPEG
// instead.
constexpr qint64 tileSizeLimit = 4 * 1024 * 1024;
constexpr qint64 pictureSizeLimit = 64 * 1024 * 1024;

// Encodes the image in memory through a QBuffer, with no temporary file, for use as a reply body.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

// A tile with rain all around New York's pixel.
QByteArray rainTile()
{
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Colours the 3 × 3 block centred on the pixel, from (174, 31) to (176, 33), and leaves the
    // rest of the tile transparent.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            image.setPixelColor(newYorkPixel + QPoint(dx, dy), QColor(40, 200, 60));
    return encoded(image, "PNG");
}

QByteArray picture()
{
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 60));
    return encoded(image, "JPEG");
}

// A capabilities document whose latest frame is ten minutes old.
QByteArray freshCapabilities(const QDateTime &now)
{
    // The time dimension holds one value: the given time less 600 seconds, in UTC ISO form with
    // milliseconds. For example, a now of 12:10:00 UTC gives 12:00:00.000Z.
    return "<WMS_Capabilities><Capability><Layer><Name>conus_bref_qcd</Name><Dimension name=\"time\">"
        + now.addSecs(-600).toUTC().toString(Qt::ISODateWithMs).toUtf8()
        + "</Dimension></Layer></Capability></WMS_Capabilities>";
}

QString yesOrNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

QString placesText(const QList<Placemark> &places)
{
    // Reduces a geocoding result to its count, so an empty result from a failed lookup reads
    // "places: 0".
    return QStringLiteral("places: %1").arg(places.size());
}

} // namespace

// Registers the two enums and the reply type with Qt's meta-type system, so QTest data columns and
// QFETCH can carry them.
Q_DECLARE_METATYPE(RequestKind)
Q_DECLARE_METATYPE(Delivery)
Q_DECLARE_METATYPE(TestHttpServer::Reply)

class TestNetworkLimits : public QObject
{
    Q_OBJECT

    Fakes m_fakes{};
    // Recreated in init() before every test function and data row, so replies registered for one
    // row never answer the next.
    std::unique_ptr<TestHttpServer> m_server;
    // Gives each picture download a new id, so the cache file checked after a row has a name that
    // no earlier row used.
    qint64 m_pictureId = 0;

    // The answer each request gets when nothing goes wrong. Forecast and capabilities answers come
    // from fixture files, each geocoding answer holds one place, and the tile and picture are
    // drawn in memory.
    TestHttpServer::Reply wholeAnswer(RequestKind kind) const
    {
        switch (kind) {
        case RequestKind::Forecast:
            return {200, "application/json", fixture(QStringLiteral("forecast.json"))};
        case RequestKind::QuarterHours:
            return {200, "application/json", fixture(QStringLiteral("minutely.json"))};
        case RequestKind::Geocoding:
            return {200, "application/json", R"({"results":[{"name":"Paris","latitude":48.85341,"longitude":2.3488}]})"};
        case RequestKind::ReverseGeocoding:
            return {200, "application/json", R"({"name":"Mitte","address":{"city":"Berlin","country":"Germany"}})"};
        case RequestKind::RadarCapabilities:
            return {200, "text/xml", fixture(QStringLiteral("radar-capabilities.xml"))};
        case RequestKind::RadarTile:
            return {200, "image/png", rainTile()};
        case RequestKind::Picture:
            return {200, "image/jpeg", picture()};
        }
        return {};
    }

    TestHttpServer::Reply delivered(RequestKind kind, Delivery delivery) const
    {
        const TestHttpServer::Reply whole = wholeAnswer(kind);
        switch (delivery) {
        case Delivery::Whole:
            return whole;
        case Delivery::CutShort:
            return whole.cutShort();
        case Delivery::Trickling:
            return whole.trickling();
        case Delivery::Oversized:
            // Tiles and pictures have limits of their own. Every other kind is pushed one byte
            // past the shared Http::documentSizeLimit, which the forecast rows expect to fail as
            // "answer too large".
            if (kind == RequestKind::RadarTile)
                return whole.oversized(tileSizeLimit + 1);
            if (kind == RequestKind::Picture) {
                // Still a whole picture, only too long.
                TestHttpServer::Reply large = whole;
                // With declareLength cleared, the size is not announced ahead of the body, so the
                // picture limit can only be met by counting what arrives, as in the "counted past
                // the limit" row further down.
                large.body = paddedJpeg(whole.body, pictureSizeLimit);
                large.declareLength = false;
                return large;
            }
            return whole.oversized(Http::documentSizeLimit + 1);
        }
        return whole;
    }

    void serve(RequestKind kind, const TestHttpServer::Reply &reply)
    {
        switch (kind) {
        case RequestKind::Forecast:
        case RequestKind::QuarterHours:
            m_server->reply(forecastPath, reply);
            break;
        case RequestKind::Geocoding:
            m_server->reply(searchPath, reply);
            break;
        case RequestKind::ReverseGeocoding:
            m_server->reply(reversePath, reply);
            break;
        case RequestKind::RadarCapabilities:
            m_server->reply(conusPath, reply);
            break;
        case RequestKind::RadarTile: {
            // A tile lookup asks for capabilities first. This handler answers GetCapabilities with
            // a fresh document and any other query at the path with the reply under test, so only
            // the tile itself is cut short, slowed or oversized. Both replies are captured by
            // value because the handler outlives this call.
            const TestHttpServer::Reply capabilities{200, "text/xml", freshCapabilities(m_fakes.clock->now())};
            m_server->handle(conusPath, [=](const TestHttpServer::Request &request) {
                return request.query.queryItemValue(QStringLiteral("request")) == u"GetCapabilities" ? capabilities
                                                                                                     : reply;
            });
            break;
        }
        case RequestKind::Picture:
            m_server->reply(picturePath, reply);
            break;
        }
    }

    // What the request came to: the gist of its result, or the error it threw.
    QString outcome(RequestKind kind)
    {
        try {
            switch (kind) {
            case RequestKind::Forecast:
                return QStringLiteral("days: %1").arg(finish(WeatherService::fetchForecast(52.52, 13.405)).days.size());
            case RequestKind::QuarterHours:
                return QStringLiteral("slots: %1").arg(finish(WeatherService::fetchMinutely(52.52, 13.405)).size());
            case RequestKind::Geocoding:
                return placesText(finish(OnlineGeocoder().geocode(QStringLiteral("Paris"))));
            case RequestKind::ReverseGeocoding:
                return placesText(finish(OnlineGeocoder().reverseGeocode({52.52, 13.405})));
            case RequestKind::RadarCapabilities:
                return QStringLiteral("times: %1").arg(finish(NOAARadar::fetchRadarTimes(QStringLiteral("conus"))).size());
            case RequestKind::RadarTile: {
                const std::optional<bool> verdict = finish(NOAARadar::isRainingNow(newYorkLatitude, newYorkLongitude));
                // An empty optional means the radar gave no answer; the three-way text keeps that
                // apart from a dry verdict.
                return !verdict ? QStringLiteral("no verdict") : *verdict ? QStringLiteral("rain") : QStringLiteral("dry");
            }
            case RequestKind::Picture: {
                Painting work;
                work.id = ++m_pictureId;
                work.url = m_server->baseUrl().resolved(QUrl(picturePath));
                const bool loaded = !finish(loadImage(work)).isNull();
                // Checks whether the download left a file named after the id in the painting
                // cache, so a failed download must leave no file behind as well as return no
                // image.
                const bool kept = QFile::exists(paintingsCacheFolder() + QStringLiteral("/%1.jpg").arg(work.id));
                return QStringLiteral("picture: %1, kept: %2").arg(yesOrNo(loaded), yesOrNo(kept));
            }
            }
        } catch (const DecodeError &) {
            return QStringLiteral("undecodable");
        } catch (const NetworkError &e) {
            switch (e.kind()) {
            case NetworkError::Kind::Transport:
                return QStringLiteral("transport error");
            case NetworkError::Kind::TimedOut:
                return QStringLiteral("timed out");
            case NetworkError::Kind::BadServerResponse:
                // The error's text is kept, so a row can tell a too-large answer from other bad
                // responses.
                return QStringLiteral("bad server response: %1").arg(QString::fromUtf8(e.what()));
            }
        }
        // Reached only when a NetworkError kind falls outside the three cases; every expected text
        // is non-empty, so the row then fails.
        return {};
    }

private Q_SLOTS:
    void init()
    {
        m_fakes = installFakes();
        m_server = std::make_unique<TestHttpServer>();
        // All four endpoint settings go to the local server, so every request these tests make is
        // answered by it.
        for (const char *key : {"forecastBaseURL", "geocodingBaseURL", "reverseGeocodingBaseURL", "radarBaseURL"})
            m_fakes.settings->setValue(QString::fromLatin1(key), m_server->baseUrl().toString());
    }

    // Undoes the shortened deadline of a trickling row by restoring the largest possible value, so
    // later rows and tests run without that cap.
    void cleanup() { Http::setLongestDeadline(std::chrono::milliseconds::max()); }

    // An answer cut short without a declared length, one that trickles in past the deadline, and
    // one past the size limit all end in the request's own failure, and nothing half-read is kept.
    void everyRequestFailsCleanly_data()
    {
        QTest::addColumn<RequestKind>("kind");
        QTest::addColumn<Delivery>("delivery");
        QTest::addColumn<QString>("expected");

        // Adds the four delivery rows of one request kind, each with its own expected outcome
        // text.
        const auto rows = [](const char *name, RequestKind kind, const QString &whole, const QString &cut,
                             const QString &trickling, const QString &oversized) {
            QTest::addRow("%s, whole", name) << kind << Delivery::Whole << whole;
            QTest::addRow("%s, cut short", name) << kind << Delivery::CutShort << cut;
            QTest::addRow("%s, trickling", name) << kind << Delivery::Trickling << trickling;
            QTest::addRow("%s, oversized", name) << kind << Delivery::Oversized << oversized;
        };
        const QString timedOut = QStringLiteral("timed out");
        const QString tooLarge = QStringLiteral("bad server response: answer too large");
        // Forecast requests throw, so a cut-short answer shows as a decode error, a trickle as a
        // timeout and an oversized answer as a bad response.
        rows("forecast", RequestKind::Forecast, u"days: 16"_qs, u"undecodable"_qs, timedOut, tooLarge);
        rows("quarter hours", RequestKind::QuarterHours, u"slots: 17"_qs, u"undecodable"_qs, timedOut, tooLarge);
        // The geocoders, radar times, tile check and picture loader turn every failure into an
        // empty result, so all three failed deliveries give the same text for them.
        rows("geocoding", RequestKind::Geocoding, u"places: 1"_qs, u"places: 0"_qs, u"places: 0"_qs, u"places: 0"_qs);
        rows("reverse geocoding", RequestKind::ReverseGeocoding, u"places: 1"_qs, u"places: 0"_qs, u"places: 0"_qs,
             u"places: 0"_qs);
        rows("radar capabilities", RequestKind::RadarCapabilities, u"times: 3"_qs, u"times: 0"_qs, u"times: 0"_qs,
             u"times: 0"_qs);
        rows("radar tile", RequestKind::RadarTile, u"rain"_qs, u"no verdict"_qs, u"no verdict"_qs, u"no verdict"_qs);
        const QString noPicture = QStringLiteral("picture: no, kept: no");
        rows("picture download", RequestKind::Picture, u"picture: yes, kept: yes"_qs, noPicture, noPicture, noPicture);
    }

    void everyRequestFailsCleanly()
    {
        QFETCH(RequestKind, kind);
        QFETCH(Delivery, delivery);
        QFETCH(QString, expected);
        // For trickling rows, the deadline is lowered after serving and before the request starts,
        // so the trickle is cut off after 500 ms instead of being read slowly to its end.
        serve(kind, delivered(kind, delivery));
        if (delivery == Delivery::Trickling)
            Http::setLongestDeadline(trickleDeadline);
        // Comparing texts, not catching errors here, makes any unexpected result or error show up
        // as a mismatch with the actual outcome.
        QCOMPARE(outcome(kind), expected);
    }

    void timeoutsAreReportedAsTimeouts()
    {
        // A reply with an empty body and stall set sends nothing at all.
        m_server->reply(QStringLiteral("/stall"), {.body = {}, .stall = true});
        // 200 bytes dripped in, so data keeps arriving.
        m_server->reply(QStringLiteral("/trickle"), TestHttpServer::Reply{200, "text/plain", QByteArray(200, 'x')}.trickling());
        const QUrl stalled = m_server->baseUrl().resolved(QUrl(QStringLiteral("/stall")));
        const QUrl trickling = m_server->baseUrl().resolved(QUrl(QStringLiteral("/trickle")));

        // Nothing comes: the inactivity timeout ends it.
        const Http::Options quiet{.timeout = 200ms, .deadline = 60s};
        // Something comes all the time: only the deadline ends it.
        const Http::Options steady{.timeout = 60s, .deadline = 300ms};
        // Both requests must fail as TimedOut with the same message, though different limits end
        // them: 200 ms of silence for the stall, and 300 ms in total for the trickle that keeps
        // sending.
        for (const auto &[url, options] : {std::pair(stalled, quiet), std::pair(trickling, steady)}) {
            try {
                finish(Http::get(url, options));
                // Reaching this line means the request returned instead of throwing.
                QFAIL("expected a timeout");
            } catch (const NetworkError &e) {
                QCOMPARE(e.kind(), NetworkError::Kind::TimedOut);
                QCOMPARE(QString::fromUtf8(e.what()), u"network error: timed out"_qs);
            }
        }

        // A stop request cancels; that is not a timeout.
        std::stop_source stop;
        // A zero-delay single shot fires on a later pass of the event loop, after Http::get has
        // already been called, so the stop comes while the request is under way.
        QTimer::singleShot(0, [&] { stop.request_stop(); });
        const Http::Options stoppable{.stop = stop.get_token()};
        try {
            finish(Http::get(stalled, stoppable));
            QFAIL("expected a cancellation");
        } catch (const NetworkError &e) {
            // Cancellation shows up as a transport error naming Qt's OperationCanceledError, which
            // keeps it apart from TimedOut.
            QCOMPARE(e.kind(), NetworkError::Kind::Transport);
            QCOMPARE(QString::fromUtf8(e.what()), u"network error: OperationCanceledError"_qs);
        }
    }

    // The inactivity timeout starts again with every piece that comes in: a body that takes
    // longer than the timeout, a byte every 20 ms, is read whole.
    void slowButSteadyAnswerIsRead()
    {
        // 75 bytes at one every 20 ms take about 1500 ms. That is past the 1 s inactivity timeout
        // but well inside the 60 s deadline.
        const QByteArray body(75, 'x');
        m_server->reply(QStringLiteral("/slow"), TestHttpServer::Reply{200, "text/plain", body}.trickling());
        const Http::Options options{.timeout = 1s, .deadline = 60s};
        const HttpResponse response = finish(Http::get(m_server->baseUrl().resolved(QUrl(QStringLiteral("/slow"))), options));
        QCOMPARE(response.body, body);
    }

    void answersPastTheLimitAreNotRead_data()
    {
        QTest::addColumn<TestHttpServer::Reply>("reply");
        QTest::addColumn<bool>("read");
        // Against the maxBodySize of 1000 below, 1000 bytes are allowed and 1001 are one too many.
        const TestHttpServer::Reply atTheLimit{200, "text/plain", QByteArray(1000, 'x')};
        const TestHttpServer::Reply pastTheLimit{200, "text/plain", QByteArray(1001, 'x')};
        TestHttpServer::Reply undeclared = pastTheLimit;
        undeclared.declareLength = false;
        // The headers come at once, the body's first byte only after the request's timeout.
        TestHttpServer::Reply headersOnly = pastTheLimit;
        // A minute before the first body byte, far past the 5 s timeout. The row passes only with
        // BadServerResponse, so the declared length must be refused before any body arrives.
        headersOnly.trickleMs = 60000;
        QTest::newRow("at the limit") << atTheLimit << true;
        QTest::newRow("declared past the limit") << pastTheLimit << false;
        QTest::newRow("declared past the limit, refused at the headers") << headersOnly << false;
        QTest::newRow("counted past the limit") << undeclared << false;
    }

    void answersPastTheLimitAreNotRead()
    {
        QFETCH(TestHttpServer::Reply, reply);
        QFETCH(bool, read);
        m_server->reply(QStringLiteral("/answer"), reply);
        // maxBodySize sets this request's own limit of 1000 bytes.
        const Http::Options options{.timeout = 5s, .maxBodySize = 1000};
        try {
            const HttpResponse response = finish(Http::get(m_server->baseUrl().resolved(QUrl(QStringLiteral("/answer"))), options));
            QVERIFY(read);
            QCOMPARE(response.body, reply.body);
        } catch (const NetworkError &e) {
            QVERIFY(!read);
            // Too-large answers must fail as bad server responses. A timeout or transport error
            // here fails the row, which is what pins the headers-only case to a refusal at the
            // headers.
            QCOMPARE(e.kind(), NetworkError::Kind::BadServerResponse);
        }
    }
};

PELMORA_TEST_MAIN(QGuiApplication, TestNetworkLimits)
#include "tst_NetworkLimits.moc"
