// The real program as a user runs it: build/bin/pelmora on the X server of
// bench/run-on-three-monitors (openbox, three monitors, one at scale 2), setting its wallpaper with
// feh from a folder of large photos this benchmark writes, the weather from the local server.
// "Another wallpaper" is asked over the single-instance socket, as a second launch with
// pelmora-mac://next asks it, again and again. Per set it reports:
//   - request → pixels: when each monitor's part of the root background (_XROOTPMAP_ID, read
//     back from the X server) shows the new photo;
//   - the main thread's largest own-CPU stretch between two sleeps of its event loop, its waits
//     on the X server (all, and the longest) and its other waits, from MainThreadProbe preloaded
//     into the program;
// and the program's resident memory, idle with a picture shown and at its peak.
//   run-on-three-monitors bench_real_desktop [SETS [PROGRAM]]
// 20 sets unless told; PROGRAM, another build of pelmora, for a comparison.
#include "TestHttpServer.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLocalSocket>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <cxxabi.h>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <optional>

#include <signal.h>
#include <time.h>

namespace {

// Six photos, each with its own entry in photoColours; the sets cycle through them.
constexpr int photoCount = 6;
// 6000 × 4000 is 24 million pixels, so each photo is as large to read as a camera's.
constexpr QSize photoSize(6000, 4000);
// Far apart, so that a monitor showing another photo is plain even after the colour style.
constexpr QRgb photoColours[photoCount] = {qRgb(200, 40, 40),  qRgb(40, 160, 60),  qRgb(40, 60, 200),
                                           qRgb(220, 200, 40), qRgb(160, 40, 180), qRgb(40, 190, 200)};
// Each of a set's two waits gets up to this long: every monitor changing, then the background
// going quiet. A timeout on the first is only printed, and one on the second passes silently.
constexpr int setTimeoutMs = 60000;
// After the last monitor, the set's remaining work (overlays, the files of the set before); the
// next set waits until the root background has not changed for as long.
constexpr int settleMs = 1500;

// The monotonic clock in nanoseconds. Watcher samples, set times and launch times all come from
// it, so they can be subtracted from each other: 2 s and 5 ns give 2000000005.
int64_t nowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Runs a nested event loop rather than sleeping, so the socket, the child process and timers keep
// being served during the wait.
void idleFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Polls the condition about every 5 ms until it holds. It returns false once more than timeout ms
// have passed. The condition is tested before any wait, so one that already holds returns true at
// once.
bool waitUntil(const std::function<bool()> &condition, int timeout)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeout)
            return false;
        idleFor(5);
    }
    return true;
}

// A photo as a camera makes it: 24 megapixels of one colour under fine grain, so that it is as
// large to read as a real one.
void writePhoto(const QString &path, QRgb colour)
{
    // Filled pixel by pixel so that no two neighbours match, which keeps the JPEG from shrinking
    // to a few kilobytes.
    QImage image(photoSize, QImage::Format_RGB32);
    // Seeded with the colour, so each photo's grain is the same on every run.
    QRandomGenerator random(colour);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // bounded(33) gives 0 to 32, so the grain is −16 to +16. The clamp keeps each channel
            // in 0–255; for example 40 − 16 gives 24, and 220 + 16 gives 236.
            const int grain = int(random.bounded(33u)) - 16;
            line[x] = qRgb(std::clamp(qRed(colour) + grain, 0, 255), std::clamp(qGreen(colour) + grain, 0, 255),
                           std::clamp(qBlue(colour) + grain, 0, 255));
        }
    }
    // Without every photo the sets cannot run, so a failed write is fatal.
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    if (!writer.write(image))
        qFatal("The photo %s could not be written.", qPrintable(path));
}

// A monitor's xrandr name and its rectangle in root window coordinates, which is where its part of
// the root background lies.
struct Monitor
{
    QString name;
    QRect rect;
};

// The monitors as `xrandr --listmonitors` gives them: " 0: +*PELA 1920/508x1080/286+0+0  PELA".
QList<Monitor> monitors()
{
    QProcess xrandr;
    xrandr.start(QStringLiteral("xrandr"), {QStringLiteral("--listmonitors")});
    xrandr.waitForFinished();
    // Captures the name, the width and height in pixels, and the x and y offsets, and skips the
    // physical sizes after each slash. The example line becomes QRect(0, 0, 1920, 1080), named
    // PELA.
    static const QRegularExpression line(QStringLiteral(R"(^\s*\d+:\s+\+?\*?(\S+)\s+(\d+)/\d+x(\d+)/\d+\+(\d+)\+(\d+))"),
                                         QRegularExpression::MultilineOption);
    QList<Monitor> list;
    auto matches = line.globalMatch(QString::fromLocal8Bit(xrandr.readAllStandardOutput()));
    while (matches.hasNext()) {
        const auto match = matches.next();
        // QRect takes x, y, width, height, so captures 4 and 5 come before 2 and 3.
        list.append({match.captured(1), QRect(match.captured(4).toInt(), match.captured(5).toInt(),
                                              match.captured(2).toInt(), match.captured(3).toInt())});
    }
    return list;
}

// Watches the root window's background from a thread and connection of its own: each time feh
// puts up a new one, the mean colour of the middle of every monitor in it.
class RootWatcher
{
public:
    // One reading of the background: when the change was seen, and the mean colour of each
    // monitor's middle in the same order as the monitors.
    struct Sample
    {
        int64_t at = 0;
        QList<QRgb> colours; // by monitor
    };

    // Opens a connection of its own, finds the first screen's root window and the background
    // property's atom, and asks for property-change events. Only then does it read the current
    // background and start the thread. Because events are requested before the first read, any
    // change that comes after that read is still delivered.
    explicit RootWatcher(QList<Monitor> monitors)
        : m_monitors(std::move(monitors))
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            qFatal("No X server.");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const QByteArray name("_XROOTPMAP_ID");
        xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, name.size(), name.data()), nullptr);
        m_atom = atom->atom;
        free(atom);
        // Property changes are the only events asked for, so the thread wakes only for them.
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
        // An opening sample, taken before the program runs, so latest() has colours to compare
        // against.
        read(nowNs());
        // The thread is created last, after every field it uses has been set.
        m_thread = QThread::create([this] { watch(); });
        m_thread->start();
    }

    // The thread blocks in xcb_wait_for_event and cannot see m_stop until some event arrives. So
    // m_stop is set first, and then a property is changed on the root window to wake it. The
    // connection is closed only after the thread has ended, because the thread still uses it until
    // then.
    ~RootWatcher()
    {
        m_stop = true;
        // A property change of our own wakes the thread.
        const QByteArray wake("PELMORA_BENCH_STOP");
        xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, wake.size(), wake.data()), nullptr);
        const uint32_t value = 1;
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, atom->atom, XCB_ATOM_CARDINAL, 32, 1, &value);
        free(atom);
        xcb_flush(m_connection);
        m_thread->wait();
        delete m_thread;
        xcb_disconnect(m_connection);
    }

    // Returns a copy taken under the lock, so callers can walk it while the thread keeps
    // appending.
    QList<Sample> samples() const
    {
        const std::lock_guard lock(m_mutex);
        return m_samples;
    }

private:
    // A null event means the connection has failed, and then the thread ends. The time is taken as
    // soon as the event arrives and before the background is read, so it marks the change and not
    // the end of the reading. Property changes other than the background's, such as the wake-up
    // one, are dropped.
    void watch()
    {
        while (!m_stop) {
            xcb_generic_event_t *event = xcb_wait_for_event(m_connection);
            if (!event)
                return;
            const int64_t at = nowNs();
            // Masking with 0x7f clears the high bit that marks events sent by another client, so
            // those events match too.
            const bool ours = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY
                              && reinterpret_cast<xcb_property_notify_event_t *>(event)->atom == m_atom;
            free(event);
            if (ours)
                read(at);
        }
    }

    // Asks for one 32-bit item of type PIXMAP. Only a 4-byte value is taken as a pixmap id; any
    // other length, or a missing property, adds no sample.
    void read(int64_t at)
    {
        xcb_get_property_reply_t *property = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, m_root, m_atom, XCB_ATOM_PIXMAP, 0, 1), nullptr);
        if (!property)
            return;
        const xcb_pixmap_t pixmap = xcb_get_property_value_length(property) == 4
                                        ? *static_cast<xcb_pixmap_t *>(xcb_get_property_value(property))
                                        : XCB_NONE;
        free(property);
        if (pixmap == XCB_NONE)
            return;
        Sample sample{at, {}};
        for (const Monitor &monitor : std::as_const(m_monitors)) {
            // A 32 × 32 square around the monitor's centre. For QRect(1920, 0, 1920, 1080) the
            // centre is (2879, 539), so the square starts at (2863, 523).
            const QRect middle(monitor.rect.center() - QPoint(16, 16), QSize(32, 32));
            // Read straight from the background pixmap, with all planes, in Z format.
            xcb_get_image_reply_t *image = xcb_get_image_reply(
                m_connection,
                xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, int16_t(middle.x()), int16_t(middle.y()),
                              uint16_t(middle.width()), uint16_t(middle.height()), ~0u),
                nullptr);
            // A pixmap freed meanwhile: the next change brings its successor.
            if (!image)
                return;
            // The data is read as 32-bit pixels, the layout qRed, qGreen and qBlue expect. The
            // count is bytes over four, which is 1024 for the square.
            const auto *pixels = reinterpret_cast<const uint32_t *>(xcb_get_image_data(image));
            const int count = xcb_get_image_data_length(image) / 4;
            int64_t red = 0, green = 0, blue = 0;
            for (int i = 0; i < count; ++i) {
                red += qRed(pixels[i]);
                green += qGreen(pixels[i]);
                blue += qBlue(pixels[i]);
            }
            free(image);
            // The mean of each channel. An empty reply gives black, which isPhoto rejects.
            sample.colours.append(count ? qRgb(int(red / count), int(green / count), int(blue / count)) : 0);
        }
        const std::lock_guard lock(m_mutex);
        // The lock makes the append atomic with respect to samples() on the main thread.
        m_samples.append(sample);
    }

    QList<Monitor> m_monitors;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_atom = XCB_NONE;
    QThread *m_thread = nullptr;
    // Atomic, because the destructor writes it on one thread while watch reads it on another.
    std::atomic<bool> m_stop = false;
    // Mutable so that the const samples() can lock it.
    mutable std::mutex m_mutex;
    // Never trimmed; it holds every background seen over the whole run.
    QList<Sample> m_samples;
};

// Squared colour distance against 40². (200, 40, 40) and (40, 160, 60) give 40400, so they differ.
// Grain or styling drift of 20 in each channel gives 1200, so those colours are taken as the same.
bool differ(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db > 40 * 40;
}

// The spread between the largest and smallest channel. (40, 160, 60) spreads by 120 and counts as
// a photo, while a grey such as (128, 128, 128) spreads by 0 and does not.
bool isPhoto(QRgb colour)
{
    // A photo's colour has one channel well above another; the X server's default weave and
    // black have none.
    return std::max({qRed(colour), qGreen(colour), qBlue(colour)}) - std::min({qRed(colour), qGreen(colour), qBlue(colour)})
           > 60;
}

// The line of a field in /proc/<pid>/status, in megabytes.
double statusMB(qint64 pid, const char *field)
{
    // These fields read like "VmRSS:   204800 kB". The first token after the colon is divided by
    // 1024, so that line gives 200. A missing file or field gives 0.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// What MainThreadProbe wrote, lines by kind.
struct Stretch
{
    // Times are compared with nowNs values and divided by 1e6 to give milliseconds, so they are
    // nanoseconds on the same monotonic clock. xWaits counts the waits on the X server within the
    // stretch.
    int64_t start, end, cpu, xWait;
    int xWaits;
    int64_t otherWait;
};
// Kind 'X' marks a wait on the X server and 'W' any other wait. The stack is the rest of the line,
// as the probe wrote it.
struct Wait
{
    char kind;
    int64_t start, end;
    QByteArray stack;
};

// A missing file adds nothing, and lines with too few fields are skipped. The stack begins after
// the third space-separated field, so "X 10 20 a!f b+0x4" gives the stack "a!f b+0x4".
void readProbe(const QString &path, QList<Stretch> &stretches, QList<Wait> &waits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (line.startsWith("S ") && fields.size() >= 7)
            stretches.append({fields[1].toLongLong(), fields[2].toLongLong(), fields[3].toLongLong(),
                              fields[4].toLongLong(), fields[5].toInt(), fields[6].toLongLong()});
        else if ((line.startsWith("X ") || line.startsWith("W ")) && fields.size() >= 3)
            waits.append({line[0], fields[1].toLongLong(), fields[2].toLongLong(), line.mid(line.indexOf(' ', line.indexOf(' ', 2) + 1) + 1)});
    }
}

// One value per set. text gives min / median / max, and an en dash when there are no values. With
// an even count the median is the mean of the two middle values: {3, 1, 4, 2} with one decimal
// gives "1.0 / 2.5 / 4.0".
struct Figures
{
    QList<double> values;

    void add(double value) { values.append(value); }
    QString text(int decimals = 0) const
    {
        if (values.isEmpty())
            return QStringLiteral("–");
        QList<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted.size() % 2 ? sorted[sorted.size() / 2]
                                                : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
        return QStringLiteral("%1 / %2 / %3")
            .arg(sorted.first(), 0, 'f', decimals)
            .arg(median, 0, 'f', decimals)
            .arg(sorted.last(), 0, 'f', decimals);
    }
};

// The padded widths plus their spaces come to 60 and 28 columns, which match the dashes of the
// header's separator line.
void row(const char *what, const QString &figures)
{
    std::printf("| %-58s | %-26s |\n", what, qPrintable(figures));
}

// A stack from the probe as the functions between the X library and the event loop: exported
// names as the probe found them, the program's own through addr2line.
QByteArray readableStack(const QByteArray &stack, const QString &programPath)
{
    // Static, so each program address is passed to addr2line only once over every stack.
    static QHash<QByteArray, QByteArray> known;
    const QByteArray program = QFileInfo(programPath).fileName().toLocal8Bit();
    QList<QByteArray> names;
    // Frames are space-separated, innermost first. Frames inside the X libraries are skipped, and
    // the walk stops at the first glib or libc frame, where the event loop begins.
    for (const QByteArray &frame : stack.split(' ')) {
        if (frame.isEmpty() || frame.startsWith("libxcb") || frame.startsWith("libX11"))
            continue;
        if (frame.startsWith("libglib") || frame.startsWith("libc.so"))
            break;
        QByteArray name;
        const qsizetype bang = frame.indexOf('!');
        // A library frame "lib!name" keeps its name. A frame of the program itself,
        // "program+offset", has the offset passed to addr2line: the text between the '+' and the
        // '!', or to the end when there is no '!', since a negative length makes mid() read to the
        // end. Any other frame is kept whole.
        if (bang >= 0 && !frame.startsWith(program + '+')) {
            name = frame.mid(bang + 1);
        } else if (frame.startsWith(program + '+')) {
            name = known.value(frame);
            if (name.isEmpty()) {
                QProcess addr2line;
                addr2line.start(QStringLiteral("addr2line"), {QStringLiteral("-f"), QStringLiteral("-C"), QStringLiteral("-e"), programPath,
                                                              QString::fromLatin1(frame.mid(program.size() + 1, bang - program.size() - 1))});
                addr2line.waitForFinished();
                // With -f, addr2line prints the function name on its first line.
                name = addr2line.readAllStandardOutput().split('\n').value(0);
                known.insert(frame, name);
            }
        } else {
            name = frame;
        }
        // Demangled names lose their arguments; mangled ones go through the demangler first.
        if (name.startsWith("_Z")) {
            int status = 0;
            char *readable = abi::__cxa_demangle(name.constData(), nullptr, nullptr, &status);
            if (status == 0)
                name = readable;
            std::free(readable);
        }
        // Cutting at the first '(' drops the argument list, so "ns::f(int)" becomes "ns::f". This
        // lets the same function coming from different addresses merge.
        const qsizetype open = name.indexOf('(');
        if (open > 0)
            name.truncate(open);
        // Only repeats next to each other are merged, so a function called from itself shows once.
        if (names.isEmpty() || names.last() != name)
            names.append(name);
    }
    // Joined from innermost to outermost, with arrows pointing back toward the caller.
    return names.join(" ← ");
}

} // namespace

// It writes the photos and settings, starts the program under the probe and waits for the first
// wallpaper. Then it runs the sets and stops the program, reads the probe, and prints one table of
// per-set figures, memory, and the X waits grouped by stack.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // At least one set; a SETS argument that is not a number gives atoi's 0, which becomes 1.
    const int sets = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const QString program = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(PELMORA_PROGRAM);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qFatal("Runs under bench/run-on-three-monitors.");
    // Exactly three, because the scale factors and the table's rows address screens[0] to
    // screens[2] directly.
    const QList<Monitor> screens = monitors();
    if (screens.size() != 3)
        qFatal("Expected three monitors, found %d.", int(screens.size()));

    // The user's home with a folder of photos.
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Photos"));
    // Kept owner-only, as Qt expects of an XDG runtime directory; the program's socket is placed
    // here.
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    std::printf("Writing %d photos of %d × %d…\n", photoCount, photoSize.width(), photoSize.height());
    std::fflush(stdout);
    qint64 photoBytes = 0;
    // The total size of the written photos, used only for the average size in the report.
    for (int i = 0; i < photoCount; ++i) {
        const QString path = home.filePath(QStringLiteral("Photos/photo-%1.jpg").arg(i));
        writePhoto(path, photoColours[i]);
        photoBytes += QFileInfo(path).size();
    }

    TestHttpServer server;
    // Requests that ask for minutely_15 get the minutely fixture, and every other forecast request
    // gets the plain one.
    server.handle(QStringLiteral("/v1/forecast"), [](const TestHttpServer::Request &request) {
        return TestHttpServer::Reply{200, "application/json",
                                     fixture(request.query.hasQueryItem(QStringLiteral("minutely_15")) ? QStringLiteral("minutely.json")
                                                                                                      : QStringLiteral("forecast.json"))};
    });
    server.reply(QStringLiteral("/v1/search"),
                 {200, "application/json", R"({"results":[{"name":"Berlin","latitude":52.52,"longitude":13.41}]})"});
    {
        // Written under the temporary home, where the program looks once HOME points there and
        // XDG_CONFIG_HOME is gone. The block ends before launch, so QSettings has written the file
        // by the time the program reads it.
        QSettings settings(home.filePath(QStringLiteral(".config/Pelmora/Pelmora.conf")), QSettings::IniFormat);
        // Every service address points at the local server, so the program makes no outside
        // requests.
        for (const char *key : {"forecastBaseURL", "commercialForecastBaseURL", "geocodingBaseURL", "reverseGeocodingBaseURL",
                                "radarBaseURL", "updateFeedURL"})
            settings.setValue(QString::fromLatin1(key), server.baseUrl().toString());
        settings.setValue(QStringLiteral("manualCity"), QStringLiteral("Berlin"));
        settings.setValue(QStringLiteral("usePhotos"), true);
        settings.setValue(QStringLiteral("photoFolder"), home.filePath(QStringLiteral("Photos")));
        settings.setValue(QStringLiteral("wallpaperActive"), true);
        settings.setValue(QStringLiteral("openAtLogin"), false);
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removes anything that could send the program to the user's own configuration, session bus,
    // Wayland session, locale or scaling, so only the values set below apply.
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_CURRENT_DESKTOP",
                             "DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "LC_ALL", "LANGUAGE", "QT_QPA_PLATFORM",
                             "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    // X11 has no scale per monitor of its own: Qt takes it from here, as a user sets it.
    environment.insert(QStringLiteral("QT_SCREEN_SCALE_FACTORS"),
                       QStringLiteral("%1=1;%2=1;%3=2").arg(screens[0].name, screens[1].name, screens[2].name));
    const QString probeFile = home.filePath(QStringLiteral("probe.txt"));
    // The preloaded probe writes its lines to probeFile, which readProbe parses after the program
    // has ended.
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(MAIN_THREAD_PROBE));
    environment.insert(QStringLiteral("MAIN_THREAD_PROBE_FILE"), probeFile);

    // Created before the launch, so the first wallpaper's change is caught.
    RootWatcher watcher(screens);
    // The newest sample, or an empty one (time 0, no colours) while there is none.
    const auto latest = [&watcher] { return watcher.samples().value(watcher.samples().size() - 1); };

    QProcess pelmora;
    pelmora.setProcessEnvironment(environment);
    pelmora.setProcessChannelMode(QProcess::ForwardedChannels);
    // Taken before start(), so the time to the first wallpaper includes the program's start-up.
    const int64_t launched = nowNs();
    pelmora.start(program, {});
    if (!pelmora.waitForStarted())
        qFatal("The program did not start.");
    const qint64 pid = pelmora.processId();

    // The first wallpaper on every monitor, and then a rest.
    const auto allPhotos = [&] {
        // Only a sample newer than the launch counts, so the opening sample the watcher read
        // before the program ran cannot pass.
        const RootWatcher::Sample sample = latest();
        return sample.at > launched && std::all_of(sample.colours.cbegin(), sample.colours.cend(), isPhoto);
    };
    if (!waitUntil(allPhotos, 60000))
        qFatal("The first wallpaper did not show on every monitor.");
    const double firstMs = double(latest().at - launched) / 1e6;
    // A rest so that start-up work has settled before idle memory is read.
    idleFor(5000);
    const double idleBefore = statusMB(pid, "VmRSS");
    // VmHWM is the peak so far, which here covers only start-up and the first wallpaper.
    const double startPeak = statusMB(pid, "VmHWM");

    const QString socketPath = home.filePath(QStringLiteral("runtime/pelmora.socket"));
    // The request time, each monitor's first changed sample (0 while still unchanged), and when
    // the background went quiet. requested to ended is the window that probe lines are matched
    // against.
    struct Set
    {
        int64_t requested = 0;
        QList<int64_t> shown; // by monitor, 0 when not
        int64_t ended = 0;
    };
    QList<Set> done;
    for (int i = 0; i < sets; ++i) {
        // Each monitor counts as shown once its colour differs from these.
        const QList<QRgb> before = latest().colours;
        Set set;
        set.shown.fill(0, screens.size());
        QLocalSocket socket;
        // Taken before connecting, so the socket handshake is part of request → pixels.
        set.requested = nowNs();
        socket.connectToServer(socketPath);
        if (!socket.waitForConnected(2000))
            qFatal("The program does not answer on its socket.");
        // The same line a second launch sends, ended by a newline.
        socket.write("pelmora-mac://next\n");
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
        // Rescans every sample since the request, each time it is called. A monitor takes the time
        // of the first sample that differs from before, and a time once set is never overwritten.
        // It is done when no monitor is left at 0.
        const auto allShown = [&] {
            for (const RootWatcher::Sample &sample : watcher.samples()) {
                if (sample.at < set.requested)
                    continue;
                for (qsizetype m = 0; m < screens.size(); ++m)
                    if (!set.shown[m] && differ(sample.colours.value(m), before.value(m)))
                        set.shown[m] = sample.at;
            }
            return std::none_of(set.shown.cbegin(), set.shown.cend(), [](int64_t at) { return at == 0; });
        };
        // A timeout is only reported; the set is still kept, and its unchanged monitors are left
        // out of the figures.
        if (!waitUntil(allShown, setTimeoutMs))
            std::printf("Set %d: not every monitor changed within %d s.\n", i + 1, setTimeoutMs / 1000);
        // Quiet means the newest background is more than settleMs old, so the next set starts from
        // a stable background.
        const auto quiet = [&watcher] { return nowNs() - watcher.samples().last().at > int64_t(settleMs) * 1000000; };
        waitUntil(quiet, setTimeoutMs);
        set.ended = nowNs();
        done.append(set);
    }
    // Another rest, so the idle memory after the sets is read with no work in progress.
    idleFor(5000);
    const double idleAfter = statusMB(pid, "VmRSS");
    const double peak = statusMB(pid, "VmHWM");

    // Asked to end first, and killed if it has not ended within ten seconds.
    pelmora.terminate();
    if (!pelmora.waitForFinished(10000))
        pelmora.kill();

    QList<Stretch> stretches;
    QList<Wait> waits;
    readProbe(probeFile, stretches, waits);
    // With no stretches there is nothing to report, so the run stops here.
    if (stretches.isEmpty())
        qFatal("The probe wrote nothing: is %s preloadable?", MAIN_THREAD_PROBE);

    // One Figures per row of the table. lastScreenOf has three entries, one per monitor.
    Figures allScreens, firstScreen, lastScreenOf[3], longestCpu, xWaitTotal, xWaitLongest, otherWaitTotal, stretchesOver8;
    QMap<QByteArray, std::pair<int, int64_t>> xStacks;
    for (const Set &set : std::as_const(done)) {
        QList<int64_t> shown;
        for (int64_t at : set.shown)
            if (at)
                shown.append(at);
        // Counted only when every monitor changed; the latest change is when the last of them
        // showed the new photo.
        if (shown.size() == set.shown.size())
            allScreens.add(double(*std::max_element(shown.cbegin(), shown.cend()) - set.requested) / 1e6);
        if (!shown.isEmpty())
            firstScreen.add(double(*std::min_element(shown.cbegin(), shown.cend()) - set.requested) / 1e6);
        // The bound m < 3 keeps within lastScreenOf.
        for (qsizetype m = 0; m < set.shown.size() && m < 3; ++m)
            if (set.shown[m])
                lastScreenOf[m].add(double(set.shown[m] - set.requested) / 1e6);
        int64_t cpu = 0, xTotal = 0, other = 0;
        int over8 = 0;
        // Stretches that overlap the set's window, even in part. CPU takes the largest, waits are
        // summed, and stretches above 8,000,000 ns (8 ms) of CPU are counted.
        for (const Stretch &stretch : std::as_const(stretches)) {
            if (stretch.end < set.requested || stretch.start > set.ended)
                continue;
            cpu = std::max(cpu, stretch.cpu);
            xTotal += stretch.xWait;
            other += stretch.otherWait;
            over8 += stretch.cpu > 8000000;
        }
        int64_t xLongest = 0;
        // Only X waits in the window. The longest is kept per set, while the stacks gather count
        // and total time across all sets.
        for (const Wait &wait : std::as_const(waits)) {
            if (wait.kind != 'X' || wait.end < set.requested || wait.start > set.ended)
                continue;
            xLongest = std::max(xLongest, wait.end - wait.start);
            auto &entry = xStacks[wait.stack];
            ++entry.first;
            entry.second += wait.end - wait.start;
        }
        longestCpu.add(double(cpu) / 1e6);
        xWaitTotal.add(double(xTotal) / 1e6);
        xWaitLongest.add(double(xLongest) / 1e6);
        otherWaitTotal.add(double(other) / 1e6);
        stretchesOver8.add(over8);
    }

    std::printf("\nThe real program on three monitors (%s, %s, %s at scale 2), %d sets of photos "
                "(%d photos of %d × %d, %.1f MB each on average); first wallpaper %.0f ms after launch.\n\n",
                qPrintable(screens[0].name), qPrintable(screens[1].name), qPrintable(screens[2].name), int(done.size()),
                photoCount, photoSize.width(), photoSize.height(), double(photoBytes) / photoCount / 1e6, firstMs);
    // A header and a separator line, so the output reads as a Markdown table.
    std::printf("| %-58s | %-26s |\n|%s|%s|\n", "what (per set)", "min / median / max", QByteArray(60, '-').constData(),
                QByteArray(28, '-').constData());
    row("request → every monitor shows the new photo (ms)", allScreens.text());
    row("request → first monitor (ms)", firstScreen.text());
    for (int m = 0; m < 3; ++m)
        row(qPrintable(QStringLiteral("request → %1 (ms)").arg(screens[m].name)), lastScreenOf[m].text());
    row("main thread: largest own-CPU stretch between sleeps (ms)", longestCpu.text(1));
    row("main thread: stretches over 8 ms of CPU", stretchesOver8.text());
    row("main thread: waits on the X server, all (ms)", xWaitTotal.text(1));
    row("main thread: longest wait on the X server (ms)", xWaitLongest.text(1));
    row("main thread: other waits, all (ms)", otherWaitTotal.text(1));
    std::printf("\nResident memory: idle with a picture shown %.0f MB before the sets, %.0f MB after; "
                "peak %.0f MB up to the first set, %.0f MB over the run.\n",
                idleBefore, idleAfter, startPeak, peak);
    // Raw stacks that differ only in their addresses can resolve to the same functions, so they
    // are grouped by readable form before sorting.
    if (!xStacks.isEmpty()) {
        std::printf("\nThe main thread's waits on the X server of 1 ms or more during the sets, by the calls that "
                    "made them (innermost first, from the X library up to the event loop):\n");
        QList<std::pair<QByteArray, std::pair<int, int64_t>>> sorted;
        QMap<QByteArray, std::pair<int, int64_t>> byCalls;
        for (auto it = xStacks.cbegin(); it != xStacks.cend(); ++it) {
            auto &entry = byCalls[readableStack(it.key(), program)];
            entry.first += it.value().first;
            entry.second += it.value().second;
        }
        for (auto it = byCalls.cbegin(); it != byCalls.cend(); ++it)
            sorted.append({it.key(), it.value()});
        // Sorted by total time in nanoseconds, largest first.
        std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.second.second > b.second.second; });
        for (const auto &[calls, figures] : std::as_const(sorted))
            std::printf("  %4d× %7.1f ms  %s\n", figures.first, double(figures.second) / 1e6, calls.constData());
    }
    // Reached even when some sets timed out; those only reduce the figures.
    return 0;
}
