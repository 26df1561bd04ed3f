#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QEventLoop>
#include <QString>
#include <QtTest>

#include <exception>
#include <optional>

class QRect;
class QScreen;

class FakeClock;
class FakeFaceDetector;
class FakeDesktopPictures;
class FakeGeocoder;
class FakeLocationSource;
class FakeNotificationCenter;
class FakeOutsideClickMonitor;
class FakeScreens;
class FakeWindowSystem;
class MemorySettingsStore;
class StoredSettings;

// The fakes installed in place of the platform services; the platform owns them.
struct Fakes
{
    MemorySettingsStore *settings;
    // The stored settings over that store; the model and the views take it.
    StoredSettings *stored;
    FakeClock *clock;
    FakeLocationSource *location;
    FakeGeocoder *geocoder;
    FakeNotificationCenter *notifications;
    FakeFaceDetector *faceDetector;
    FakeScreens *screens;
    FakeDesktopPictures *desktop; // starts with no pictures, one per screen
    FakeWindowSystem *windows;
    FakeOutsideClickMonitor *outsideClicks;
};

Fakes installFakes();

// A temporary HOME and XDG folders (the runtime folder included), the offscreen platform and no
// proxy, before Qt starts.
void prepareTestEnvironment();

// Whether a desktop tool a test runs for real (an X server, gsettings, xfconf-query, feh, xcompmgr,
// a Plasma shell …) must be installed: under CI, which sets PELMORA_REQUIRE_DESKTOP_TOOLS=1, a
// missing one fails the test; on a developer's machine it skips it.
bool desktopToolsRequired();

// Ends the test function when `present` is false: a failure naming the tool where desktop tools
// are required, a skip elsewhere.
#define PELMORA_REQUIRE_TOOL(present, tool)                                                               \
    do {                                                                                                  \
        if (!(present)) {                                                                                 \
            const QString missing_ = QString(tool) + QStringLiteral(" is missing");                      \
            if (desktopToolsRequired())                                                                   \
                QFAIL(qPrintable(missing_ + QStringLiteral(" (scripts/install-deps installs it)")));     \
            QSKIP(qPrintable(missing_));                                                                  \
        }                                                                                                 \
    } while (false)

// Sets the process's local time zone (an IANA name, or a POSIX TZ text).
void setLocalTimeZone(const char *zone);

// The application's screen with this name; the test stops when there is none.
const QScreen &screenNamed(const QString &name);

// A rectangle as "x,y wxh", for comparing window layouts as text.
QString rectText(const QRect &r);

// The contents of a file in tests/fixtures.
QByteArray fixture(const QString &name);

// Lets a styling queued for the end of this turn start, and every styling under way land.
void settleStylings();

// The JPEG grown past `size` bytes by comment segments after its start marker, which readers
// skip: a complete picture of any length.
QByteArray paddedJpeg(const QByteArray &jpeg, qsizetype size);

// Runs a task to its end in a nested event loop and hands back its value, or rethrows what it
// threw (QCoro's own waitFor never returns from a task that throws).
template<typename T>
T finish(QCoro::Task<T> task)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
    auto run = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await std::move(task);
            else
                result = co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = run();
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

#define PELMORA_TEST_MAIN(Application, TestObject) \
    int main(int argc, char **argv)                \
    {                                              \
        prepareTestEnvironment();                  \
        Application app(argc, argv);               \
        TestObject test;                           \
        return QTest::qExec(&test, argc, argv);    \
    }
