/*
 * Exercises NOAARadar against a local TestHttpServer: which region holds a spot, how the
 * capabilities time list is parsed, which frame is chosen and how its map request is built, how
 * tile pixels around the spot decide whether it is raining, and how a yes boosts quarter-hour
 * forecast slots. init points both the radar and the forecast base URLs at one fresh server, so
 * one test can serve capabilities, tile and forecast together. Capabilities and map requests share
 * one path and are told apart by their "request" query item. Tiles are mostly built in memory as
 * transparent 256-by-256 images with chosen pixels coloured.
 */
#include "FakeClock.h"
#include "MemorySettingsStore.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "platform/Http.h"
#include "weather/ForecastDecoding.h"
#include "weather/NOAARadar.h"
#include "weather/WeatherService.h"

#include <QBuffer>
#include <QImage>

using namespace std::chrono_literals;

// Lets a Reply travel as a column of data-driven tests.
Q_DECLARE_METATYPE(TestHttpServer::Reply)

namespace {

// The CONUS layer's endpoint, used for both GetCapabilities and GetMap.
const QString conusPath = QStringLiteral("/geoserver/conus/conus_bref_qcd/ows");
const QString forecastPath = QStringLiteral("/v1/forecast");
// New York falls on pixel (175, 32) of tile (37, 48).
constexpr double newYorkLatitude = 40.7128;
constexpr double newYorkLongitude = -74.006;
// The spot's pixel within its tile; the tests colour pixels relative to it.
const QPoint newYorkPixel(175, 32);

// A saturated green at full opacity, which counts as rain in every window test.
const QColor rain(40, 200, 60);

// One pixel to colour in a test tile.
struct Pixel
{
    QPoint at;
    QColor color;
};

// A 256 by 256 PNG (or another format), transparent but for the given pixels (colours not premultiplied).
QByteArray pngTile(const QList<Pixel> &pixels = {}, const char *format = "PNG")
{
    // ARGB32 is not premultiplied, so the colour is stored and saved exactly as given, alpha
    // included.
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (const Pixel &p : pixels)
        image.setPixelColor(p.at, p.color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encodes in the named format, so a test can send bytes that are not a PNG under a PNG content
    // type.
    image.save(&buffer, format);
    return png;
}

// Turns offsets from a centre into absolute pixels of one colour.
QList<Pixel> around(QPoint centre, const QList<QPoint> &offsets, const QColor &color)
{
    QList<Pixel> pixels;
    for (const QPoint &offset : offsets)
        pixels.append({centre + offset, color});
    return pixels;
}

// All nine pixels of the 3-by-3 window around the spot.
const QList<QPoint> wholeWindow{{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

QByteArray capabilities(const QString &dimension)
{
    // A minimal capabilities document whose one time Dimension holds the given text as is, so
    // tests can put any list of times in it.
    return "<?xml version=\"1.0\"?><WMS_Capabilities><Capability><Layer><Name>conus_bref_qcd</Name>"
           "<Dimension name=\"time\" units=\"ISO8601\">"
        + dimension.toUtf8() + "</Dimension></Layer></Capability></WMS_Capabilities>";
}

QString frameText(const QDateTime &time)
{
    // Converted to UTC with milliseconds, ending in Z, which is the form a frame time is accepted
    // in.
    return time.toUTC().toString(Qt::ISODateWithMs);
}

TestHttpServer::Reply xmlReply(const QByteArray &body)
{
    return {200, "text/xml", body};
}

TestHttpServer::Reply pngReply(const QByteArray &body)
{
    return {200, "image/png", body};
}

} // namespace

class TestNOAARadar : public QObject
{
    Q_OBJECT

    Fakes m_fakes{};
    std::unique_ptr<TestHttpServer> m_server;

    // Time as seen through the fake clock.
    QDateTime now() const { return m_fakes.clock->now(); }

    // The region's two requests share one path; they differ by their "request" item.
    void serveRadar(const TestHttpServer::Reply &capabilitiesReply, const TestHttpServer::Reply &mapReply)
    {
        // Captured by value, so the replies outlive this call while the server keeps the handler.
        m_server->handle(conusPath, [=](const TestHttpServer::Request &request) {
            return request.query.queryItemValue(QStringLiteral("request")) == u"GetCapabilities" ? capabilitiesReply
                                                                                                 : mapReply;
        });
    }

    // A frame 10 minutes old, and the given tile.
    void serveFreshFrame(const TestHttpServer::Reply &mapReply)
    {
        // Ten minutes is well within the 1200-second age limit shown by frameTimes.
        serveRadar(xmlReply(capabilities(frameText(now().addSecs(-600)))), mapReply);
    }

    QList<TestHttpServer::Request> mapRequests() const
    {
        QList<TestHttpServer::Request> maps;
        // Keeps only the GetMap requests made to the CONUS path, in the order they arrived.
        for (const auto &request : m_server->requests(conusPath))
            if (request.query.queryItemValue(QStringLiteral("request")) == u"GetMap")
                maps.append(request);
        return maps;
    }

private Q_SLOTS:
    void init()
    {
        // Fresh fakes and a fresh server for each test, so the request logs start empty.
        m_fakes = installFakes();
        m_server = std::make_unique<TestHttpServer>();
        m_fakes.settings->setValue(QStringLiteral("radarBaseURL"), m_server->baseUrl().toString());
        m_fakes.settings->setValue(QStringLiteral("forecastBaseURL"), m_server->baseUrl().toString());
    }

    void regions_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QString>("region");
        QTest::newRow("New York") << newYorkLatitude << newYorkLongitude << "conus";
        // Points on a region's edge are outside it; only a spot strictly inside counts.
        QTest::newRow("on the south edge") << 24.0 << -80.0 << "";
        QTest::newRow("just inside the south edge") << 24.0001 << -80.0 << "conus";
        QTest::newRow("on the east edge") << 40.0 << -66.0 << "";
        QTest::newRow("just inside the east edge") << 40.0 << -66.0001 << "conus";
        QTest::newRow("Anchorage") << 61.2 << -149.9 << "alaska";
        QTest::newRow("Honolulu") << 21.31 << -157.86 << "hawaii";
        QTest::newRow("San Juan") << 18.47 << -66.1 << "carib";
        QTest::newRow("Hagatna") << 13.48 << 144.75 << "guam";
        // Spots outside every region give no region at all.
        QTest::newRow("Berlin") << 52.52 << 13.405 << "";
        QTest::newRow("Mexico City") << 19.43 << -99.13 << "";
    }

    void regions()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QString, region);
        const std::optional<NOAARadar::Region> found = NOAARadar::regionContaining(latitude, longitude);
        QCOMPARE(found ? found->id : QString(), region);
        if (region == u"hawaii")
            QCOMPARE(*found, (NOAARadar::Region{QStringLiteral("hawaii"), -161.5, -153.5, 17.5, 23.5}));
    }

    void spotOutsideTheRegionsAsksNothing()
    {
        // No region covers Berlin, so the probe gives no verdict and sends no request.
        QCOMPARE(finish(NOAARadar::isRainingNow(52.52, 13.405)), std::nullopt);
        QVERIFY(m_server->requests().isEmpty());
    }

    void stoppedProbeAsksNothing()
    {
        serveFreshFrame(pngReply(pngTile(around(newYorkPixel, wholeWindow, rain))));
        std::stop_source stop;
        stop.request_stop();
        // With a stop already requested, the probe returns no verdict before anything is sent.
        QCOMPARE(finish(NOAARadar::isRainingNow(newYorkLatitude, newYorkLongitude, stop.get_token())), std::nullopt);
        QVERIFY(m_server->requests().isEmpty());
    }

    void radarTimes_data()
    {
        QTest::addColumn<TestHttpServer::Reply>("reply");
        QTest::addColumn<QStringList>("times");
        QTest::newRow("spaces and line breaks around commas, second element ignored")
            << xmlReply(fixture(QStringLiteral("radar-capabilities.xml")))
            << QStringList{"2026-06-15T11:30:00.000Z", "2026-06-15T11:40:00.000Z", "2026-06-15T11:50:00.000Z"};
        // Empty pieces between commas are skipped.
        QTest::newRow("empty pieces dropped") << xmlReply(capabilities(",a,,b,")) << QStringList{"a", "b"};
        // Each piece is trimmed, and pieces that are only white space are skipped.
        QTest::newRow("pieces of white space dropped")
            << xmlReply(capabilities("a, \n ,b, ")) << QStringList{"a", "b"};
        // A Dimension that is opened but never closed gives no times.
        QTest::newRow("no closing tag") << xmlReply("<Dimension name=\"time\">a,b") << QStringList();
        QTest::newRow("no end of the opening tag") << xmlReply("<Layer><Dimension name=\"time\"") << QStringList();
        QTest::newRow("no Dimension") << xmlReply("<WMS_Capabilities/>") << QStringList();
        // A status other than 200 gives no times, even when the body is valid.
        QTest::newRow("not 200") << TestHttpServer::Reply{503, "text/xml", capabilities("a")} << QStringList();
        // A body that isn't valid UTF-8 gives no times.
        QTest::newRow("not UTF-8") << xmlReply(capabilities("a") + "\xff\xfe") << QStringList();
    }

    void radarTimes()
    {
        QFETCH(TestHttpServer::Reply, reply);
        QFETCH(QStringList, times);
        // Every request on this path gets the same reply, whatever its query.
        m_server->reply(conusPath, reply);
        QCOMPARE(finish(NOAARadar::fetchRadarTimes(QStringLiteral("conus"))), times);
        // Capabilities are asked for with WMS version 1.3.0, unlike the map request, which uses
        // 1.1.1.
        QCOMPARE(m_server->requests().value(0).target,
                 QByteArray("/geoserver/conus/conus_bref_qcd/ows?service=WMS&version=1.3.0&request=GetCapabilities"));
    }

    void unreachableRadarGivesNoTimes()
    {
        // Port 1 on the local machine refuses the connection.
        QUrl nowhere(QStringLiteral("http://127.0.0.1"));
        nowhere.setPort(1);
        m_fakes.settings->setValue(QStringLiteral("radarBaseURL"), nowhere.toString());
        QVERIFY(finish(NOAARadar::fetchRadarTimes(QStringLiteral("guam"))).isEmpty());
        // A failed capabilities request means no verdict at all, not a verdict of no rain.
        QCOMPARE(finish(NOAARadar::isRainingNow(13.48, 144.75)), std::nullopt);
    }

    void mapRequestOfNewYork()
    {
        m_fakes.clock->set(QDateTime(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC));
        serveRadar(xmlReply(fixture(QStringLiteral("radar-capabilities.xml"))),
                   pngReply(pngTile(around(newYorkPixel, {{0, 0}, {1, 1}, {-1, 1}}, rain))));
        QCOMPARE(finish(NOAARadar::isRainingNow(newYorkLatitude, newYorkLongitude)), std::optional(true));
        const QList<TestHttpServer::Request> requests = m_server->requests();
        // One capabilities request followed by one map request.
        QCOMPARE(requests.size(), 2);
        // The latest time listed, exactly as listed; the tile's box in metres, shortest exact decimals.
        QCOMPARE(requests[1].target,
                 QByteArray("/geoserver/conus/conus_bref_qcd/ows?service=WMS&version=1.1.1&request=GetMap"
                            "&layers=conus_bref_qcd&styles=&srs=EPSG:3857"
                            "&bbox=-8453323.832114212,4696291.01784123,-8140237.76425813,5009377.085697312"
                            "&width=256&height=256&format=image/png&transparent=true&time=2026-06-15T11:50:00.000Z"));
    }

    void frameTimes_data()
    {
        QTest::addColumn<QString>("latest");
        QTest::addColumn<bool>("used");
        const QDateTime now = QDateTime(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);
        // A frame younger than 1200 seconds is used; at exactly 1200 it is too old.
        QTest::newRow("1199 seconds old") << frameText(now.addSecs(-1199)) << true;
        QTest::newRow("1200 seconds old") << frameText(now.addSecs(-1200)) << false;
        // A time ahead of the clock is still used.
        QTest::newRow("ahead of the clock") << frameText(now.addSecs(300)) << true;
        // An offset is accepted in place of Z; 13:50 at +02:00 is 11:50 UTC.
        QTest::newRow("with a zone offset") << "2026-06-15T13:50:00.000+02:00" << true;
        QTest::newRow("one fraction digit") << "2026-06-15T11:50:00.5Z" << true;
        // A time without fractional seconds, or without any zone, is not accepted.
        QTest::newRow("no fractional seconds") << "2026-06-15T11:50:00Z" << false;
        QTest::newRow("no zone") << "2026-06-15T11:50:00.000" << false;
        QTest::newRow("not a time") << "current" << false;
    }

    void frameTimes()
    {
        QFETCH(QString, latest);
        QFETCH(bool, used);
        m_fakes.clock->set(QDateTime(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC));
        // The first listed time is one hour old, so whether a map is requested depends on the
        // later entry alone.
        serveRadar(xmlReply(capabilities(QStringLiteral("2026-06-15T11:00:00.000Z,") + latest)), pngReply(pngTile()));
        const std::optional<bool> verdict = finish(NOAARadar::isRainingNow(newYorkLatitude, newYorkLongitude));
        // An empty tile gives false when a frame is used; with no usable frame there is no verdict
        // and no map request.
        QCOMPARE(verdict, used ? std::optional<bool>(false) : std::optional<bool>());
        QCOMPARE(mapRequests().size(), used ? 1 : 0);
        if (used)
            QCOMPARE(mapRequests()[0].query.queryItemValue(QStringLiteral("time"), QUrl::FullyDecoded), latest);
    }

    void tiles_data()
    {
        QTest::addColumn<double>("longitude");
        QTest::addColumn<TestHttpServer::Reply>("map");
        QTest::addColumn<std::optional<bool>>("verdict");
        const std::optional<bool> yes(true), no(false), none;
        const double ny = newYorkLongitude;
        const QPoint c = newYorkPixel;
        QTest::newRow("transparent") << ny << pngReply(pngTile()) << no;
        // Two rain pixels in the window give no, three give yes.
        QTest::newRow("2 rain pixels") << ny << pngReply(pngTile(around(c, {{0, 0}, {1, 0}}, rain))) << no;
        QTest::newRow("3 rain pixels") << ny << pngReply(pngTile(around(c, {{0, 0}, {1, 0}, {0, 1}}, rain))) << yes;
        // Any three of the nine window pixels count, corners included.
        QTest::newRow("window corners") << ny << pngReply(pngTile(around(c, {{-1, -1}, {1, -1}, {1, 1}}, rain))) << yes;
        QList<QPoint> ring;
        for (int i = -2; i <= 2; ++i)
            ring << QPoint(i, -2) << QPoint(i, 2) << QPoint(-2, i) << QPoint(2, i);
        // A ring at distance 2 lies entirely outside the 3-by-3 window, so none of it counts.
        QTest::newRow("rain just outside the window") << ny << pngReply(pngTile(around(c, ring, rain))) << no;
        QTest::newRow("red over blue counts (r >= b)")
            << ny << pngReply(pngTile(around(c, {{0, 0}, {1, 0}, {0, 1}}, QColor(200, 40, 150)))) << yes;
        // A colour with no spread between its channels never counts, however dark.
        QTest::newRow("grey never counts") << ny << pngReply(pngTile(around(c, wholeWindow, QColor(120, 120, 120)))) << no;
        QTest::newRow("alpha 100 never counts")
            << ny << pngReply(pngTile(around(c, wholeWindow, QColor(40, 200, 60, 100)))) << no;
        // Only pixels with alpha above 100 are judged.
        QTest::newRow("alpha 101 counts") << ny << pngReply(pngTile(around(c, wholeWindow, QColor(0, 255, 0, 101)))) << yes;
        // Spread 90 before premultiplying, 53 after.
        QTest::newRow("premultiplied bytes are judged")
            << ny << pngReply(pngTile(around(c, wholeWindow, QColor(90, 0, 0, 150)))) << no;
        // Longitude -73.124 lies on the first pixel column of its tile: column -1 is column 0 again.
        QTest::newRow("tile edge visits a pixel twice")
            << -73.124 << pngReply(pngTile({{{0, 32}, rain}, {{0, 33}, rain}})) << yes;
        // A map response's status is not checked; only its content type and bytes are.
        QTest::newRow("not 200 but a PNG") << ny << TestHttpServer::Reply{404, "image/png", pngTile(around(c, wholeWindow, rain))}
                                           << yes;
        // Parameters after the media type are ignored.
        QTest::newRow("MIME type with parameters")
            << ny << TestHttpServer::Reply{200, "image/png; qs=1", pngTile(around(c, wholeWindow, rain))} << yes;
        // A non-image type gives no verdict, as does a PNG sent under a generic type.
        QTest::newRow("service error document")
            << ny << TestHttpServer::Reply{200, "application/vnd.ogc.se_xml", "<ServiceExceptionReport/>"} << none;
        QTest::newRow("a PNG sent as another type")
            << ny << TestHttpServer::Reply{200, "application/octet-stream", pngTile(around(c, wholeWindow, rain))} << none;
        // Bytes that begin like a PNG but don't decode give no verdict.
        QTest::newRow("not an image") << ny << pngReply("\x89PNG broken") << none;
        // The tile is decoded as the PNG it was asked for, never as whatever the bytes resemble.
        QTest::newRow("another format sent as a PNG")
            << ny << pngReply(pngTile(around(c, wholeWindow, rain), "BMP")) << none;
    }

    void tiles()
    {
        QFETCH(double, longitude);
        QFETCH(TestHttpServer::Reply, map);
        QFETCH(std::optional<bool>, verdict);
        serveFreshFrame(map);
        QCOMPARE(finish(NOAARadar::isRainingNow(newYorkLatitude, longitude)), verdict);
        // Each probe asks for exactly one tile.
        QCOMPARE(mapRequests().size(), 1);
    }

    void boost()
    {
        struct Case
        {
            QTime time;
            double precipitation;
            int code;
            double boostedPrecipitation;
            int boostedCode;
        };
        // Now is 12:07: the slots from 11:53 up to 12:22 cover the present.
        const QList<Case> cases{
            {QTime(11, 45), 0.0, 3, 0.0, 3},
            {QTime(11, 52), 0.0, 3, 0.0, 3}, // ends exactly now
            {QTime(12, 0), 0.0, 3, 0.2, 61},
            {QTime(12, 15), 0.05, 73, 0.2, 73},
            {QTime(12, 15), 0.09, 86, 0.2, 86},
            {QTime(12, 0), 0.1, 3, 0.1, 3},
            {QTime(12, 0), 1.5, 63, 1.5, 63},
            {QTime(12, 22), 0.0, 2, 0.2, 61}, // starts exactly a quarter hour from now
            {QTime(12, 30), 0.0, 3, 0.0, 3},
        };
        const QDate day(2026, 6, 15);
        m_fakes.clock->set(QDateTime(day, QTime(12, 7), Qt::UTC));
        QList<ForecastSlot> slots;
        // Every slot gets the same gusts value, 9.5, which the boost leaves as it is.
        for (const Case &c : cases)
            slots.append({QDateTime(day, c.time, Qt::UTC), c.precipitation, c.code, 9.5});

        // The same number of slots comes back, in the same order.
        const QList<ForecastSlot> boosted = NOAARadar::boostSlots(slots, true);
        QCOMPARE(boosted.size(), cases.size());
        for (qsizetype i = 0; i < cases.size(); ++i) {
            const ForecastSlot expected{slots[i].time, cases[i].boostedPrecipitation, cases[i].boostedCode, 9.5};
            QVERIFY2(boosted[i] == expected, qPrintable(QStringLiteral("slot %1").arg(i)));
        }
        // A verdict of no rain, or no verdict at all, returns the slots unchanged.
        QVERIFY(NOAARadar::boostSlots(slots, false) == slots);
        QVERIFY(NOAARadar::boostSlots(slots, std::nullopt) == slots);
    }

    // The quarter-hour slots of the fixture start at 10:00 UTC on 20 March 2026.
    void quarterHoursWithTheRadar_data()
    {
        QTest::addColumn<TestHttpServer::Reply>("map");
        QTest::addColumn<bool>("boosted");
        QTest::newRow("rain") << pngReply(pngTile(around(newYorkPixel, wholeWindow, rain))) << true;
        QTest::newRow("no rain") << pngReply(pngTile()) << false;
        // A failed tile request gives no verdict, so the forecast stays as decoded.
        QTest::newRow("no verdict") << TestHttpServer::Reply{500, "text/plain", "down"} << false;
    }

    void quarterHoursWithTheRadar()
    {
        QFETCH(TestHttpServer::Reply, map);
        QFETCH(bool, boosted);
        // At 10:07 the 10:00 slot covers the present and the 10:15 slot starts within a quarter
        // hour, so only slots 0 and 1 can be boosted.
        m_fakes.clock->set(QDateTime(QDate(2026, 3, 20), QTime(10, 7), Qt::UTC));
        m_server->reply(forecastPath, {200, "application/json", fixture(QStringLiteral("minutely.json"))});
        serveFreshFrame(map);

        const QList<ForecastSlot> slots = finish(WeatherService::fetchMinutely(newYorkLatitude, newYorkLongitude));
        // The expected list is the same fixture decoded directly, with only the boost applied on
        // top.
        QList<ForecastSlot> expected = ForecastDecoding::decodeMinutely(fixture(QStringLiteral("minutely.json")));
        if (boosted) {
            for (int i : {0, 1}) {
                expected[i].precipitation = 0.2;
                expected[i].weatherCode = 61;
            }
        }
        QVERIFY(elementsEqual(slots, expected));
        // The radar is probed once per fetch, whatever the verdict.
        QCOMPARE(mapRequests().size(), 1);
    }

    void failedQuarterHoursStopTheProbe()
    {
        // The frame times are held back; meanwhile the quarter-hour request fails three times.
        m_server->reply(forecastPath, {500, "text/plain", "down"});
        // The frame is only a minute old, so the probe would use it if the times arrived.
        TestHttpServer::Reply heldTimes = xmlReply(capabilities(frameText(now().addSecs(-60))));
        // A held reply isn't sent yet, which keeps the probe waiting for its times.
        heldTimes.held = true;
        serveRadar(heldTimes, pngReply(pngTile(around(newYorkPixel, wholeWindow, rain))));

        std::optional<NetworkError::Kind> failure;
        // Catches the fetch's failure so the test can inspect its kind after the coroutine ends.
        auto fetch = [&]() -> QCoro::Task<> {
            try {
                co_await WeatherService::fetchMinutely(newYorkLatitude, newYorkLongitude);
            } catch (const NetworkError &e) {
                failure = e.kind();
            }
        };
        // Keeps the task alive while QTRY_VERIFY spins the event loop.
        const QCoro::Task<> fetching = fetch();
        // The failure comes back while the frame times are still held: the probe was stopped.
        QTRY_VERIFY(failure.has_value());
        QCOMPARE(*failure, NetworkError::Kind::BadServerResponse);
        // The forecast request is tried three times before the failure is reported.
        QCOMPARE(m_server->requests(forecastPath).size(), 3);
        // The single capabilities request is still held, and no map was ever requested, so the
        // failed forecast stopped the probe.
        QCOMPARE(m_server->requests(conusPath).size(), 1);
        QVERIFY(mapRequests().isEmpty());
    }
};

// Runs under a QCoreApplication, since these tests need no widgets.
PELMORA_TEST_MAIN(QCoreApplication, TestNOAARadar)
#include "tst_NOAARadar.moc"
