// Wallpaper sets on three screens (1920 × 1080, 2560 × 1440 at scale 2, 3840 × 2160), side by
// side in one run: (a) the wall time of a set, (b) the longest stretch in which the main thread
// could not turn its event loop, with the main thread's own CPU time in it, (c) rendering and
// encoding a 4K wallpaper beside libjpeg-turbo's plain encoding of the same pixels, in wall time
// and per core, (d) resident memory after the first set and after the twentieth, and its peak,
// without the pictures the benchmark sets out from.
#include "FakeClock.h"
#include "FakeScreens.h"
#include "ProcessFigures.h"
#include "Scene.h"
#include "TestSupport.h"
#include "model/StoredSettings.h"
#include "pictures/ArtStyle.h"
#include "pictures/FocusOverrides.h"
#include "pictures/WallpaperArt.h"
#include "pictures/JpegEncoder.h"
#include "pictures/WallpaperFiles.h"
#include "pictures/WallpaperRaster.h"
#include "pictures/WallpaperSet.h"
#include "platform/Platform.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QtConcurrentRun>

#include <jpeglib.h>

#include <algorithm>
#include <cstdio>

namespace {

const QList<Screen> threeScreens{{QStringLiteral("DP-1"), QRect(0, 0, 1920, 1080), 1.0},
                                 {QStringLiteral("DP-2"), QRect(1920, 0, 2560, 1440), 2.0},
                                 {QStringLiteral("HDMI-1"), QRect(4480, 0, 3840, 2160), 1.0}};
constexpr int quality = 92;

struct Spread
{
    double min, median, max;
};

Spread spread(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return {values.first(), values[values.size() / 2], values.last()};
}

// A 1 ms timer on the main thread: the longest gap between its ticks is the longest stretch in
// which the loop could not turn; the main thread's CPU time within that gap tells our own work
// from a busy machine's.
class Heartbeat
{
public:
    Heartbeat()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }

    void start()
    {
        m_longest = 0;
        m_cpuInLongest = 0;
        m_since.start();
        m_cpuAtTick = threadCpuMs();
        m_timer.start();
    }

    void stop()
    {
        tick();
        m_timer.stop();
    }

    double longestMs() const { return m_longest; }
    double cpuInLongestMs() const { return m_cpuInLongest; }

private:
    void tick()
    {
        const double gap = double(m_since.nsecsElapsed()) / 1e6;
        const double cpu = threadCpuMs();
        if (gap > m_longest) {
            m_longest = gap;
            m_cpuInLongest = cpu - m_cpuAtTick;
        }
        m_since.restart();
        m_cpuAtTick = cpu;
    }

    QTimer m_timer;
    QElapsedTimer m_since;
    double m_cpuAtTick = 0;
    double m_longest = 0;
    double m_cpuInLongest = 0;
};

// Both encoders write into memory reserved beforehand, so that neither waits for pages.
constexpr qsizetype outputRoom = 32 * 1024 * 1024;

// libjpeg-turbo on its own: the pixels as they are, at the same quality and the default 4:2:0.
qsizetype plainEncode(const QImage &image, QByteArray &output)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    auto *data = reinterpret_cast<unsigned char *>(output.data());
    unsigned long size = outputRoom;
    jpeg_mem_dest(&info, &data, &size);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uchar *>(image.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return qsizetype(size);
}

// The wallpaper as the program renders and encodes it, band by band, into memory.
qsizetype renderAndEncode(const WallpaperArt &art, QByteArray &output)
{
    QBuffer buffer(&output);
    buffer.open(QIODevice::WriteOnly);
    const WallpaperRaster raster(art, art.size());
    JpegEncoder::encode(buffer, raster.pixels(), [&](QImage &band, int top) { raster.paint(band, QPoint(0, -top)); }, quality);
    return buffer.size();
}

} // namespace

class BenchWallpaper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void threeScreenSets()
    {
        Fakes fakes = installFakes();
        fakes.screens->screens = threeScreens;
        const QList<QImage> pictures{scene({3200, 2133}, 1), scene({3200, 2133}, 2), scene({2133, 3200}, 3)};
        qsizetype sourceBytes = 0;
        for (const QImage &picture : pictures)
            sourceBytes += picture.sizeInBytes();
        const double sourceMB = double(sourceBytes) / 1024 / 1024;
        const FocusOverrides overrides(fakes.stored->record(Keys::focusOverrides));
        resetPeakMemory();
        Heartbeat heartbeat;
        SetCounter sets;
        QList<double> wall, stall, stallCpu;
        double firstMB = 0, twentiethMB = 0;
        constexpr int warmUp = 1;
        constexpr int measured = 20;
        for (int set = 0; set < warmUp + measured; ++set) {
            fakes.clock->advance(std::chrono::seconds(1));
            // Each set gets freshly styled pictures, as the per-display wallpaper does, and
            // holds the only references to them.
            QList<WallpaperItem> items;
            for (int i = 0; i < pictures.size(); ++i) {
                auto style = [picture = pictures[i]] { return applyStyle(picture, ArtStyle::vivid); };
                Painting painting;
                painting.id = 100 + i;
                items.append({QtConcurrent::run(style).result(), painting});
            }
            heartbeat.start();
            QElapsedTimer timer;
            timer.start();
            finish(setWallpapers(sets.newSet(), std::move(items), overrides, ArtShade{},
                                 fakes.stored->record(Keys::originalWallpapers)));
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            heartbeat.stop();
            if (set == 0)
                firstMB = memoryMB("VmRSS") - sourceMB;
            if (set + 1 == 20)
                twentiethMB = memoryMB("VmRSS") - sourceMB;
            if (set < warmUp)
                continue;
            wall.append(ms);
            stall.append(heartbeat.longestMs());
            stallCpu.append(heartbeat.cpuInLongestMs());
        }
        const Spread a = spread(wall), b = spread(stall), bCpu = spread(stallCpu);
        std::printf("\n%d three-screen sets after %d warm-up:                min / median / max\n", measured, warmUp);
        std::printf("(a) set wall time, ms                              %7.1f %7.1f %7.1f\n", a.min, a.median, a.max);
        std::printf("(b) longest main-thread stretch per set, ms        %7.1f %7.1f %7.1f\n", b.min, b.median, b.max);
        std::printf("    main thread's CPU time in that stretch, ms     %7.1f %7.1f %7.1f\n", bCpu.min, bCpu.median, bCpu.max);
        std::printf("(d) resident memory without the source pictures (%.1f), MB: after the first set %.1f, after the "
                    "twentieth %.1f, peak %.1f\n",
                    sourceMB, firstMB, twentiethMB, memoryMB("VmHWM") - sourceMB);
    }

    void fourKRenderAndEncode()
    {
        const WallpaperArt art(scene({3200, 2133}, 4), {0.5, 0.5}, 1.0, {3840, 2160}, ArtShade{});
        const QImage pixels = art.render(1);
        constexpr int runs = 15;
        QByteArray oursOutput(outputRoom, '\0');
        QByteArray plainOutput(outputRoom, '\0');
        QList<double> ours, plain, oursCpu, plainCpu;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            double cpu = processCpuMs();
            renderAndEncode(art, oursOutput);
            ours.append(double(timer.nsecsElapsed()) / 1e6);
            oursCpu.append(processCpuMs() - cpu);
            timer.restart();
            cpu = processCpuMs();
            plainEncode(pixels, plainOutput);
            plain.append(double(timer.nsecsElapsed()) / 1e6);
            plainCpu.append(processCpuMs() - cpu);
        }
        // The median, and the best run, which a busy machine disturbs least.
        const double megapixels = 3840.0 * 2160 / 1e6;
        const Spread oursMs = spread(ours), plainMs = spread(plain);
        std::printf("\n(c) 4K wallpaper, %d runs, median (best):\n", runs);
        std::printf("    render+encode %.0f MP/s (%.0f), libjpeg-turbo's plain encode %.0f MP/s (%.0f), ratio %.2f (%.2f)\n",
                    megapixels / oursMs.median * 1e3, megapixels / oursMs.min * 1e3, megapixels / plainMs.median * 1e3,
                    megapixels / plainMs.min * 1e3, plainMs.median / oursMs.median, plainMs.min / oursMs.min);
        // Per core: the CPU time of all our threads against libjpeg-turbo's one thread.
        const Spread oursCpuMs = spread(oursCpu), plainCpuMs = spread(plainCpu);
        std::printf("    per core: render+encode %.0f ms of CPU (%.0f), libjpeg-turbo %.0f ms (%.0f), ratio %.2f (%.2f)\n",
                    oursCpuMs.median, oursCpuMs.min, plainCpuMs.median, plainCpuMs.min,
                    plainCpuMs.median / oursCpuMs.median, plainCpuMs.min / oursCpuMs.min);
    }
};

PELMORA_TEST_MAIN(QGuiApplication, BenchWallpaper)
#include "bench_wallpaper.moc"
