// The application as it starts and then sits, on the local server: the time from the start of
// the process to the first painted main window (target under 500 ms, the window's 0.3 s opening
// included) and on to the weather and the picture; the resident memory with a picture shown and
// set as the wallpaper (target under 80 MB); and the timers that fire while it sits idle for a
// minute (target: the minute tick alone). An argument sets another idle time, in seconds.
#include "FakeLocationSource.h"
#include "ServedSession.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "model/WeatherModel.h"
#include "views/ViewBackdrop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>

#include <cxxabi.h>
#include <malloc.h>
#include <typeinfo>
#include <unistd.h>

namespace {

// Milliseconds since the kernel started the process, from /proc (10 ms steps).
double sinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command's closing parenthesis; the start time is field 22.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double started = fields.value(19).toDouble() / double(sysconf(_SC_CLK_TCK));
    const double now = uptime.readAll().split(' ').value(0).toDouble();
    return (now - started) * 1000;
}

QByteArray memoryLine(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.simplified();
    return {};
}

QString demangled(const char *name)
{
    int status = 0;
    char *readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    const QString text = QString::fromLatin1(status == 0 ? readable : name);
    std::free(readable);
    return text;
}

// Counts the timer events of each receiver.
class TimerCount : public QObject
{
public:
    QMap<QString, int> fired;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::Timer && receiver->objectName() != QLatin1String("benchmark")) {
            // The C++ type: Qt's own helpers often have no meta-object of their own.
            QString name = demangled(typeid(*receiver).name());
            if (!receiver->objectName().isEmpty())
                name += QStringLiteral(" \"%1\"").arg(receiver->objectName());
            if (receiver->parent())
                name += QStringLiteral(" in %1").arg(QString::fromLatin1(receiver->parent()->metaObject()->className()));
            ++fired[name];
        }
        return false;
    }
};

class FirstPaint : public QObject
{
public:
    QElapsedTimer *clock = nullptr;
    double at = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && at < 0)
            at = double(clock->nsecsElapsed()) / 1e6;
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    // The program's own start: loading, main() and the application object; the benchmark's
    // catalog and server are made in between and left out.
    const double beforeMain = sinceProcessStart();
    QElapsedTimer stage;
    stage.start();
    prepareTestEnvironment();
    QApplication app(argc, argv);
    const double qtStart = double(stage.nsecsElapsed()) / 1e6;
    const int idleSeconds = argc > 1 ? std::atoi(argv[1]) : 60;

    qInfo("Qt started: %s", memoryLine("VmRSS").constData());
    ServedSession session;
    qInfo("with the benchmark's server and catalog: %s", memoryLine("VmRSS").constData());
    stage.restart();
    WeatherModel model(*session.fakes.stored);
    Application application(model, *session.fakes.stored, {});
    FirstPaint firstPaint;
    firstPaint.clock = &stage;
    application.mainWindow().contentView()->installEventFilter(&firstPaint);
    QObject::connect(&application, &Application::launched, [&] { session.fakes.location->answer(ServedSession::berlin); });

    if (!waitUntil([&] { return firstPaint.at >= 0; }, 10000))
        qFatal("the main window never painted");
    qInfo("start to the first painted main window: %.0f ms (%.0f ms to main(), %.0f ms to start Qt, %.0f ms on to the "
          "painted window, 300 ms of them waiting for the window's opening)",
          beforeMain + qtStart + firstPaint.at, beforeMain, qtStart, firstPaint.at);
    qInfo("with the window open: %s", memoryLine("VmRSS").constData());
    if (!waitUntil([&] { return model.overview() && model.shown(); }, 30000))
        qFatal("no weather or no picture");
    qInfo("start to the weather and the picture: %.0f ms", beforeMain + qtStart + double(stage.nsecsElapsed()) / 1e6);

    model.setWallpaper();
    const ViewBackdrop &backdrop = application.mainWindow().contentView()->backdrop();
    if (!waitUntil([&] { return model.lastWallpaperID() && !backdrop.isFading(); }, 30000))
        qFatal("the wallpaper was never set");
    qInfo("with a picture shown and set as the wallpaper: %s, %s", memoryLine("VmRSS").constData(),
          memoryLine("VmHWM").constData());
    // How much of it is memory already freed that the allocator keeps for later.
    malloc_trim(0);
    qInfo("the same once the allocator gave back what is free: %s", memoryLine("VmRSS").constData());

    // Idle from here on: the wallpaper's note has cleared and gone from the window.
    auto *toast = application.mainWindow().findChild<QWidget *>(QStringLiteral("wallpaperToast"));
    if (!waitUntil([&] { return !model.wallpaperNote() && !toast->isVisible(); }, 10000))
        qFatal("the note never cleared");
    TimerCount timers;
    app.installEventFilter(&timers);
    idleFor(idleSeconds * 1000);
    app.removeEventFilter(&timers);
    qInfo("timers fired while idle for %d s:", idleSeconds);
    if (timers.fired.isEmpty())
        qInfo("  none");
    for (auto it = timers.fired.cbegin(); it != timers.fired.cend(); ++it)
        qInfo("  %d × %s", it.value(), qPrintable(it.key()));
    return 0;
}
