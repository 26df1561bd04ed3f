#include "TestSupport.h"

#include "FakeClock.h"
#include "FakeFaceDetector.h"
#include "FakeDesktopPictures.h"
#include "FakeGeocoder.h"
#include "FakeLocationSource.h"
#include "FakeNotificationCenter.h"
#include "FakeOutsideClickMonitor.h"
#include "FakeScreens.h"
#include "FakeWindowSystem.h"
#include "MemorySettingsStore.h"
#include "model/StoredSettings.h"
#include "platform/PackagedData.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QThreadPool>

#include <ctime>

Fakes installFakes()
{
    // Work a previous test left on the pool (a face detection, a wallpaper render) still uses the
    // services about to be replaced.
    QThreadPool::globalInstance()->waitForDone();
    auto settings = std::make_unique<MemorySettingsStore>();
    auto clock = std::make_unique<FakeClock>();
    auto location = std::make_unique<FakeLocationSource>();
    auto geocoder = std::make_unique<FakeGeocoder>();
    auto notifications = std::make_unique<FakeNotificationCenter>();
    auto faceDetector = std::make_unique<FakeFaceDetector>();
    auto screens = std::make_unique<FakeScreens>();
    const QString desktopState = qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/fake-desktop.json");
    QFile::remove(desktopState);
    auto desktop = std::make_unique<FakeDesktopPictures>(desktopState);
    auto windows = std::make_unique<FakeWindowSystem>();
    auto outsideClicks = std::make_unique<FakeOutsideClickMonitor>();
    // One set of stored settings per set of fakes; the previous one may still be referenced by
    // objects a test left behind, so it is kept until the next set replaces it.
    static std::unique_ptr<StoredSettings> stored;
    stored = std::make_unique<StoredSettings>(*settings);
    Fakes fakes{settings.get(),      stored.get(),       clock.get(),   location.get(), geocoder.get(),
                notifications.get(), faceDetector.get(), screens.get(), desktop.get(), windows.get(),
                outsideClicks.get()};
    Platform::setSettings(std::move(settings));
    Platform::setClock(std::move(clock));
    Platform::setLocation(std::move(location));
    Platform::setGeocoder(std::move(geocoder));
    Platform::setNotificationCenter(std::move(notifications));
    Platform::setFaceDetector(std::move(faceDetector));
    Platform::setScreens(std::move(screens));
    Platform::setDesktopPictures(std::move(desktop));
    Platform::setWindowSystem(std::move(windows));
    Platform::setOutsideClickMonitor(std::move(outsideClicks));
    // No packaged values: a key packaged with a developer's build never reaches a test.
    Platform::setPackagedData(std::make_unique<PackagedData>(qEnvironmentVariable("XDG_STATE_HOME") + u"/no-packaged-data"_qs));
    // Every online service points at a closed local port until a test serves it, so that no test
    // can reach the real service by accident.
    for (const char *key : {"forecastBaseURL", "commercialForecastBaseURL", "geocodingBaseURL",
                            "reverseGeocodingBaseURL", "radarBaseURL"})
        fakes.settings->setValue(QString::fromLatin1(key), QStringLiteral("http://127.0.0.1:9"));
    return fakes;
}

void prepareTestEnvironment()
{
    Platform::requireInstalledServices();
    static QTemporaryDir home;
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root);
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QByteArray path = root + '/' + QByteArray(name).toLower();
        QDir().mkpath(QString::fromUtf8(path));
        qputenv(name, path);
    }
    // The runtime folder holds the single-instance socket: one of the test's own, user-only.
    const QString runtime = QString::fromUtf8(root) + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const char *name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
}

bool desktopToolsRequired()
{
    return qEnvironmentVariableIntValue("PELMORA_REQUIRE_DESKTOP_TOOLS") == 1;
}

void setLocalTimeZone(const char *zone)
{
    qputenv("TZ", zone);
    tzset();
}

const QScreen &screenNamed(const QString &name)
{
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        if (screen->name() == name)
            return *screen;
    }
    qFatal("no screen %s", qPrintable(name));
}

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(PELMORA_FIXTURES_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

QByteArray paddedJpeg(const QByteArray &jpeg, qsizetype size)
{
    // Each segment holds its marker, a 16-bit length that counts itself, and at most 65533 bytes.
    const QByteArray comment = QByteArray("\xFF\xFE\xFF\xFF", 4) + QByteArray(65533, 'x');
    QByteArray padding;
    while (jpeg.size() + padding.size() <= size)
        padding += comment;
    return jpeg.left(2) + padding + jpeg.mid(2);
}

void settleStylings()
{
    QCoreApplication::processEvents();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}
