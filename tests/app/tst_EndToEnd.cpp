#include "TestHttpServer.h"
#include "TestSupport.h"
#include "X11Probe.h"
#include "views/BigTemp.h"
#include "views/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

// The real program, as a user runs it: under an X server with a window manager and a tray, in a
// home of its own, every online service on the local test server, a typed city and the user's
// own photos.
namespace {

const QColor harbour(150, 60, 50);
const QColor meadow(50, 110, 70);

bool near(QColor a, QColor b, int tolerance = 12)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The big reading of a temperature as the program draws it: the pixels its glyphs cover fully.
QList<QPoint> readingPixels(double celsius)
{
    const QSizeF size = BigTemp::measure(celsius, 172, QFont::Medium);
    QImage image(size.toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setPen(Qt::white);
        BigTemp::paint(painter, QPointF(0, 0), celsius, 172, QFont::Medium);
    }
    QList<QPoint> covered;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                covered.append(QPoint(x, y));
    return covered;
}

// Whether the screen shows the reading, in white, anywhere in the picture.
bool showsReading(const QImage &screen, const QList<QPoint> &reading)
{
    const auto white = [&screen](QPoint p) { return p.x() < screen.width() && p.y() < screen.height() && qGray(screen.pixel(p)) > 235; };
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            const QPoint origin(x, y);
            if (std::all_of(reading.cbegin(), reading.cend(), [&](QPoint p) { return white(origin + p); }))
                return true;
        }
    }
    return false;
}

void writeJpeg(const QString &path, const QColor &colour)
{
    QImage image(640, 400, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "JPEG", 95));
}

// Whether a process of `program` runs with `home` as its home; other tests may run the same
// program meanwhile, each in a home of its own.
bool processRuns(const QString &program, const QString &home)
{
    const QByteArray homeEntry = "HOME=" + home.toLocal8Bit();
    for (const QString &pid : QDir(u"/proc"_qs).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (QFileInfo(u"/proc/%1/exe"_qs.arg(pid)).symLinkTarget() != program)
            continue;
        QFile environ(u"/proc/%1/environ"_qs.arg(pid));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(homeEntry))
            return true;
    }
    return false;
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

    QProcess m_tray;
    std::unique_ptr<X11Probe> m_probe;

private Q_SLOTS:
    void initTestCase()
    {
        PELMORA_REQUIRE_TOOL(!qEnvironmentVariableIsEmpty("DISPLAY"), "an X server (tests/run-under-x11)");
        const QString trayer = QStandardPaths::findExecutable(u"trayer"_qs);
        PELMORA_REQUIRE_TOOL(!trayer.isEmpty(), "trayer");
        registerFonts();
        m_probe = std::make_unique<X11Probe>();
        QVERIFY(m_probe->connected());
        m_tray.start(trayer, {u"--edge"_qs, u"top"_qs, u"--align"_qs, u"right"_qs, u"--widthtype"_qs, u"request"_qs,
                                    u"--height"_qs, u"32"_qs, u"--SetDockType"_qs, u"true"_qs});
        QVERIFY(m_tray.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(m_probe->selectionOwner("_NET_SYSTEM_TRAY_S0") != XCB_NONE, 10000);
    }

    void cleanupTestCase()
    {
        m_tray.terminate();
        m_tray.waitForFinished();
    }

    void aUserRunsPelmora()
    {
        // The services: the typed city's place, and a forecast of 27 °C.
        TestHttpServer server;
        QJsonObject forecast = QJsonDocument::fromJson(fixture(u"forecast.json"_qs)).object();
        QJsonObject current = forecast.value(u"current").toObject();
        current.insert(u"temperature_2m"_qs, 27.0);
        forecast.insert(u"current"_qs, current);
        const QByteArray forecastBody = QJsonDocument(forecast).toJson();
        const QByteArray minutelyBody = fixture(u"minutely.json"_qs);
        server.handle(u"/v1/forecast"_qs, [&](const TestHttpServer::Request &request) {
            return TestHttpServer::Reply{200, "application/json", request.query.hasQueryItem(u"minutely_15"_qs) ? minutelyBody : forecastBody};
        });
        server.reply(u"/v1/search"_qs, {200, "application/json",
                                         R"({"results":[{"name":"Berlin","latitude":52.52,"longitude":13.41}]})"});

        // The user's home: two photos and the settings that choose them.
        QTemporaryDir home;
        QDir(home.path()).mkpath(u"Photos"_qs);
        writeJpeg(home.filePath(u"Photos/harbour.jpg"_qs), harbour);
        writeJpeg(home.filePath(u"Photos/meadow.jpg"_qs), meadow);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR",
                                 "XDG_CURRENT_DESKTOP", "DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "LC_ALL", "LANGUAGE"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(u"HOME"_qs, home.path());
        environment.insert(u"XDG_RUNTIME_DIR"_qs, home.filePath(u"runtime"_qs));
        QDir().mkpath(home.filePath(u"runtime"_qs));
        QFile::setPermissions(home.filePath(u"runtime"_qs), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment.insert(u"QT_QPA_PLATFORM"_qs, u"xcb"_qs);
        environment.insert(u"LANG"_qs, u"en_GB.UTF-8"_qs);
        {
            QSettings settings(home.filePath(u".config/Pelmora/Pelmora.conf"_qs), QSettings::IniFormat);
            for (const char *key : {"forecastBaseURL", "commercialForecastBaseURL", "geocodingBaseURL",
                                    "reverseGeocodingBaseURL", "radarBaseURL", "updateFeedURL"})
                settings.setValue(QString::fromLatin1(key), server.baseUrl().toString());
            settings.setValue(u"manualCity"_qs, u"Berlin"_qs);
            settings.setValue(u"usePhotos"_qs, true);
            settings.setValue(u"photoFolder"_qs, home.filePath(u"Photos"_qs));
            settings.setValue(u"artStyle"_qs, 0);
        }

        QProcess pelmora;
        pelmora.setProcessEnvironment(environment);
        pelmora.setProcessChannelMode(QProcess::ForwardedChannels);
        pelmora.start(QStringLiteral(PELMORA_PROGRAM), {});
        QVERIFY(pelmora.waitForStarted());

        // The main window opens over one of the photos and shows the served temperature.
        std::optional<xcb_window_t> window;
        QTRY_VERIFY_WITH_TIMEOUT((window = m_probe->clientNamed("Pelmora")).has_value(), 20000);
        const auto middle = [&] {
            const QRect frame = m_probe->frame(*window);
            return m_probe->grab(QRect(frame.center(), QSize(1, 1))).pixelColor(0, 0);
        };
        QTRY_VERIFY_WITH_TIMEOUT(near(middle(), harbour) || near(middle(), meadow), 30000);
        const QColor first = near(middle(), harbour) ? harbour : meadow;
        const QList<QPoint> reading = readingPixels(27);
        const auto headline = [&] {
            const QRect frame = m_probe->frame(*window);
            return m_probe->grab(QRect(frame.topLeft(), QSize(500, 420)));
        };
        QTRY_VERIFY_WITH_TIMEOUT(showsReading(headline(), reading), 30000);
        QVERIFY(!showsReading(headline(), readingPixels(28)));

        // Its icon sits in the tray, docked in trayer's panel.
        const auto trayIcon = [&]() -> std::optional<xcb_window_t> {
            const std::optional<xcb_window_t> panel = m_probe->clientNamed("panel");
            if (!panel)
                return std::nullopt;
            for (xcb_window_t docked : m_probe->descendants(*panel))
                if (m_probe->windowClass(docked).startsWith("pelmora"))
                    return docked;
            return std::nullopt;
        };
        QTRY_VERIFY_WITH_TIMEOUT(trayIcon().has_value(), 20000);

        // A second launch with a URL hands it over and ends; the next photo comes.
        QProcess next;
        next.setProcessEnvironment(environment);
        next.start(QStringLiteral(PELMORA_PROGRAM), {u"pelmora-mac://next"_qs});
        QVERIFY(next.waitForFinished(20000));
        QCOMPARE(next.exitCode(), 0);
        const QColor second = first == harbour ? meadow : harbour;
        QTRY_VERIFY_WITH_TIMEOUT(near(middle(), second), 20000);

        // The link "settings" opens the Settings window over the main one; asked again once the
        // main window is back on top, the same window comes up again. (trayer's panel stays above
        // both.)
        const auto hand = [&](const QString &url) {
            QProcess launch;
            launch.setProcessEnvironment(environment);
            launch.start(QStringLiteral(PELMORA_PROGRAM), {url});
            QVERIFY(launch.waitForFinished(20000));
            QCOMPARE(launch.exitCode(), 0);
        };
        hand(u"pelmora-mac://settings"_qs);
        std::optional<xcb_window_t> settingsWindow;
        QTRY_VERIFY_WITH_TIMEOUT((settingsWindow = m_probe->clientNamed("Pelmora Settings")).has_value(), 20000);
        const auto above = [&](xcb_window_t upper, xcb_window_t lower) {
            const QList<xcb_window_t> stacking = m_probe->stacking();
            return stacking.indexOf(upper) > stacking.indexOf(lower);
        };
        QTRY_VERIFY_WITH_TIMEOUT(above(*settingsWindow, *window), 10000);
        QCOMPARE(m_probe->frame(*settingsWindow).size(), QSize(480, 640));
        hand(u"pelmora-mac://window"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(above(*window, *settingsWindow), 10000);
        hand(u"pelmora-mac://settings"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(above(*settingsWindow, *window), 10000);
        QCOMPARE(m_probe->clientNamed("Pelmora Settings"), settingsWindow);

        // "Quit Pelmora", the last item of the tray icon's menu, ends it, and nothing of it stays.
        const QRect icon = m_probe->frame(*trayIcon());
        m_probe->click(icon.center(), 3);
        std::optional<QRect> menu;
        const auto findMenu = [&] {
            for (xcb_window_t candidate : m_probe->overrideRedirectWindows())
                if (m_probe->windowClass(candidate).toLower().contains("pelmora") && m_probe->frame(candidate).height() > 60)
                    menu = m_probe->frame(candidate);
            return menu.has_value();
        };
        QTRY_VERIFY_WITH_TIMEOUT(findMenu(), 10000);
        m_probe->click(QPoint(menu->center().x(), menu->bottom() - 12));
        QTRY_VERIFY_WITH_TIMEOUT(pelmora.state() == QProcess::NotRunning, 20000);
        QCOMPARE(pelmora.exitStatus(), QProcess::NormalExit);
        QCOMPARE(pelmora.exitCode(), 0);
        QVERIFY(!processRuns(QStringLiteral(PELMORA_PROGRAM), home.path()));
    }
};

PELMORA_TEST_MAIN(QApplication, TestEndToEnd)
#include "tst_EndToEnd.moc"
