// A refresh that brings a new picture while the wallpaper is Pelmora's: the picture is downloaded,
// decoded, focused, styled, cross-faded into the main window and set as the wallpaper. Measured:
// the longest stretch in which the main thread could not turn its event loop (target 16 ms).
#include "FakeLocationSource.h"
#include "ServedSession.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/WindowActions.h"
#include "model/WeatherModel.h"
#include "views/ViewBackdrop.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    QApplication app(argc, argv);
    ServedSession session;
    WeatherModel model(*session.fakes.stored);
    Application application(model, *session.fakes.stored, {});
    QObject::connect(&application, &Application::launched, [&] { session.fakes.location->answer(ServedSession::berlin); });
    const ViewBackdrop &backdrop = application.mainWindow().contentView()->backdrop();
    const auto settled = [&] {
        return model.shown() && model.lastWallpaperID() == model.shown()->id && !backdrop.isFading() && !model.wallpaperNote();
    };
    if (!waitUntil([&] { return model.overview() && model.shown() && application.mainWindow().isVisible(); }, 30000))
        qFatal("no weather or no picture");
    model.setWallpaper();
    if (!waitUntil(settled, 30000))
        qFatal("the first wallpaper was never set");

    // A timer that fires whenever the loop is free: the gaps between its ticks are the main
    // thread's busy stretches.
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });

    constexpr int refreshes = 3;
    QList<double> stalls;
    for (int i = 0; i < refreshes; ++i) {
        const qint64 before = model.shown()->id;
        longest = 0;
        sinceTick.start();
        watch.start();
        application.actions().anotherWallpaper()->trigger();
        if (!waitUntil([&] { return model.shown()->id != before && settled(); }, 60000))
            qFatal("the next picture never came");
        watch.stop();
        stalls.append(double(longest) / 1e6);
    }
    QStringList figures;
    for (double stall : stalls)
        figures.append(QString::number(stall, 'f', 1));
    qInfo("a refresh that loads, styles and sets a new picture: main thread busy at most %s ms at a time",
          qPrintable(figures.join(QStringLiteral(", "))));
    return 0;
}
