// The overlays over the wallpaper as a set brings them in line, on a real X server with a window
// manager: run it under tests/run-under-x11. It compares throwing every overlay away and building
// them again with bringing them in line when their plan did not change, timing the main thread in
// the call, and its own CPU time in the call and the 300 ms of events that follow (maps, layouts,
// paints).
#include "X11LayerFixture.h"
#include "desktop/DesktopLink.h"
#include "model/StoredSettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

constexpr int rounds = 20;

double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

void report(const char *what, QList<double> figures)
{
    std::sort(figures.begin(), figures.end());
    std::printf("%-52s min %7.2f  median %7.2f  max %7.2f ms\n", what, figures.first(), figures.at(figures.size() / 2),
                figures.last());
}

void measure(const char *what, const std::function<void()> &step)
{
    QList<double> inCall, withEvents;
    for (int i = 0; i < rounds; ++i) {
        const double cpu = threadMilliseconds();
        QElapsedTimer wall;
        wall.start();
        step();
        inCall.append(wall.nsecsElapsed() / 1e6);
        QTest::qWait(300);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        withEvents.append(threadMilliseconds() - cpu);
    }
    report(QByteArray(what).append(": wall in the call").constData(), inCall);
    report(QByteArray(what).append(": thread CPU, call and 300 ms after").constData(), withEvents);
}

} // namespace

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != u"xcb") {
        std::fprintf(stderr, "bench_overlays needs an X server: run it under tests/run-under-x11\n");
        return 1;
    }
    X11LayerFixture x11;
    x11.ui.showPicture();
    x11.ui.settings().setValue(Keys::wallpaperActive, true);
    DesktopLink &link = x11.layer().link();
    link.show();
    QTest::qWait(500);
    std::printf("%lld overlay windows\n", qlonglong(link.windows().size()));

    measure("everything thrown away and built again", [&] {
        link.hideAll();
        link.show();
    });
    measure("brought in line, plan unchanged", [&] { link.show(); });
    return 0;
}
