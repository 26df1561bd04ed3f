// Writing and setting one wallpaper set on three screens: the total time, and the longest
// stretch in which the main thread could not turn its event loop (the target is 16 ms).
#include "FakeClock.h"
#include "FakeScreens.h"
#include "TestSupport.h"
#include "model/StoredSettings.h"
#include "pictures/FocusOverrides.h"
#include "pictures/WallpaperFiles.h"
#include "pictures/WallpaperSet.h"
#include "platform/Platform.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

namespace {

QImage rendered(QSize size, QColor from, QColor to)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    for (int y = 0; y < size.height(); y += 37)
        painter.drawLine(0, y, size.width(), size.height() - y);
    return image;
}

// Runs `oneSet` five times and reports the mean time and the longest stretch in which the main
// thread could not turn its event loop.
template<typename MakeSet>
void measure(const char *what, FakeClock &clock, MakeSet oneSet)
{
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

    constexpr int runs = 5;
    QElapsedTimer total;
    total.start();
    sinceTick.start();
    watch.start();
    for (int i = 0; i < runs; ++i) {
        clock.advance(std::chrono::seconds(1));
        finish(oneSet());
    }
    watch.stop();
    qInfo("%s: %.1f ms on average; main thread busy at most %.1f ms at a time", what,
          double(total.elapsed()) / runs, double(longest) / 1e6);
}

const QList<Screen> threeScreens{{QStringLiteral("DP-1"), QRect(0, 0, 1920, 1080), 1.0},
                                 {QStringLiteral("DP-2"), QRect(1920, 0, 2560, 1440), 2.0},
                                 {QStringLiteral("HDMI-1"), QRect(4480, 0, 3840, 2160), 1.0}};

} // namespace

class BenchWallpaper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void setThreeScreens()
    {
        Fakes fakes = installFakes();
        fakes.screens->screens = threeScreens;
        const QList<WallpaperFiles::ScreenImage> images{{1, rendered({1920, 1080}, Qt::darkBlue, Qt::yellow)},
                                                        {1, rendered({5120, 2880}, Qt::darkGreen, Qt::white)},
                                                        {1, rendered({3840, 2160}, Qt::darkRed, Qt::cyan)}};
        measure("writing and setting one set on three screens", *fakes.clock, [&] {
            return WallpaperFiles::setScreenImages(WallpaperFiles::newSet(), threeScreens, images, fakes.stored->record(Keys::originalWallpapers));
        });
    }

    void renderAndSetThreeScreens()
    {
        Fakes fakes = installFakes();
        fakes.screens->screens = threeScreens;
        Painting painting;
        painting.id = 7;
        const QList<WallpaperItem> items{{rendered({3200, 2133}, Qt::darkBlue, Qt::yellow), painting}};
        measure("rendering, writing and setting one set on three screens", *fakes.clock,
                [&] {
                    const FocusOverrides overrides(fakes.stored->record(Keys::focusOverrides));
                    return setWallpapers(WallpaperFiles::newSet(), items, overrides, ArtShade{},
                                         fakes.stored->record(Keys::originalWallpapers));
                });
    }
};

PELMORA_TEST_MAIN(QGuiApplication, BenchWallpaper)
#include "bench_wallpaper.moc"
