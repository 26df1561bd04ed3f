#include "MemorySettingsStore.h"
#include "TestSupport.h"
#include "X11Test.h"
#include "X11Probe.h"
#include "model/StoredSettings.h"
#include "pictures/WallpaperFiles.h"
#include "platform/Platform.h"
#include "platform/Programs.h"
#include "platform/QtScreens.h"
#include "platform/desktops/DesktopSession.h"
#include "platform/desktops/X11DesktopPictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>

// On the private X server of tests/run-under-x11: monitors LEFT (1920 × 1080) and RIGHT
// (1080 × 1080) side by side, on one RandR output named "screen".
class TestX11Desktop : public QObject
{
    Q_OBJECT

    // The sets of these tests: a newer one supersedes those still under way.
    SetCounter m_sets;

    Fakes m_fakes{};

    StoredRecord originals() const { return m_fakes.stored->record(Keys::originalWallpapers); }
    QTemporaryDir m_files;

    // A 16:9 picture of one colour.
    QUrl picture(const QString &name, QColor colour)
    {
        QImage image(160, 90, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_files.filePath(name);
        image.save(path, "PNG");
        return QUrl::fromLocalFile(path);
    }

    // The colour at a point of a monitor (its middle by default), as the X server shows it.
    static QColor shownOn(const QString &monitor, std::optional<QPoint> at = std::nullopt)
    {
        const auto screens = QGuiApplication::screens();
        for (QScreen *screen : screens) {
            if (screen->name() == monitor) {
                const QImage shot = screen->grabWindow(0).toImage();
                return shot.pixelColor(at.value_or(QPoint(shot.width() / 2, shot.height() / 2)));
            }
        }
        return {};
    }

    static Screen screenNamed(const QString &name)
    {
        const QList<Screen> screens = Platform::screens().list();
        for (const Screen &screen : screens) {
            if (screen.name == name)
                return screen;
        }
        return {};
    }

    static QByteArray fehbg()
    {
        QFile file(QDir::homePath() + QStringLiteral("/.fehbg"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // feh run by the user, which writes ~/.fehbg.
    static void userRunsFeh(const QStringList &arguments)
    {
        QVERIFY(finish(Programs::run(QStringLiteral("feh"), arguments)).succeeded());
    }

    // Our wallpaper in one colour on both monitors.
    bool setOurs(qint64 id, QColor colour)
    {
        QImage image(64, 36, QImage::Format_RGB32);
        image.fill(colour);
        return finish(WallpaperFiles::setScreenImages(m_sets.newSet(), Platform::screens().list(), {{id, image}}, originals()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        PELMORA_INIT_X11_TEST();
        m_fakes = installFakes();
        Platform::setScreens(std::make_unique<QtScreens>());
    }

    void init()
    {
        QFile::remove(QDir::homePath() + QStringLiteral("/.fehbg"));
        m_fakes.settings->remove(QStringLiteral("originalWallpapers"));
        PELMORA_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("feh")).isEmpty(), "feh");
        Platform::setDesktopPictures(std::make_unique<X11DesktopPictures>(X11DesktopPictures::Tool::Feh));
    }

    void screensAreTheMonitors()
    {
        const QList<Screen> screens = Platform::screens().list();
        QCOMPARE(screens.size(), 2);
        QCOMPARE(screenNamed(QStringLiteral("LEFT")).frame, QRect(0, 0, 1920, 1080));
        QCOMPARE(screenNamed(QStringLiteral("RIGHT")).frame, QRect(1920, 0, 1080, 1080));
        QCOMPARE(screens[1].name, QStringLiteral("RIGHT")); // left to right after the primary one
    }

    void fehShowsAPicturePerMonitor()
    {
        const QUrl red = picture(QStringLiteral("red picture.png"), Qt::red);
        const QUrl blue = picture(QStringLiteral("it's blue.png"), Qt::blue);
        X11DesktopPictures desktop(X11DesktopPictures::Tool::Feh);
        finish(desktop.setPicture(screenNamed(QStringLiteral("RIGHT")), blue));
        finish(desktop.setPicture(screenNamed(QStringLiteral("LEFT")), red));
        QCOMPARE(shownOn(QStringLiteral("LEFT")), QColor(Qt::red));
        QCOMPARE(shownOn(QStringLiteral("RIGHT")), QColor(Qt::blue));

        // Another instance reads the pictures from ~/.fehbg.
        X11DesktopPictures later(X11DesktopPictures::Tool::Feh);
        QCOMPARE(finish(later.state(screenNamed(QStringLiteral("LEFT")))).value(QStringLiteral("feh")).picture, std::optional(red));
        QCOMPARE(finish(later.state(screenNamed(QStringLiteral("RIGHT")))).value(QStringLiteral("feh")).picture, std::optional(blue));

        // Back to nothing: feh needs a picture for each monitor while one still has its own; none
        // left, the root turns black and ~/.fehbg goes.
        const QMap<QString, QJsonObject> nothing{{QStringLiteral("feh"), QJsonObject{{QStringLiteral("arguments"), QJsonValue::Null}}}};
        finish(later.restore(screenNamed(QStringLiteral("RIGHT")), nothing));
        QCOMPARE(shownOn(QStringLiteral("RIGHT")), QColor(Qt::red));
        finish(later.restore(screenNamed(QStringLiteral("LEFT")), nothing));
        QCOMPARE(shownOn(QStringLiteral("LEFT")), QColor(Qt::black));
        QCOMPARE(finish(later.state(screenNamed(QStringLiteral("LEFT")))).value(QStringLiteral("feh")).picture, std::nullopt);
        QVERIFY(fehbg().isEmpty());
    }

    // The user's picture, its name with a space, shown whole ("--bg-max", black bars on the square
    // monitor), comes back exactly: feh's command line, ~/.fehbg and the pixels.
    void usersOwnFehComesBack()
    {
        const QUrl own = picture(QStringLiteral("my picture.png"), Qt::green);
        userRunsFeh({QStringLiteral("--bg-max"), own.toLocalFile()});
        const QByteArray before = fehbg();
        QVERIFY(before.contains("--bg-max"));

        QVERIFY(setOurs(7, Qt::blue));
        QVERIFY(shownOn(QStringLiteral("RIGHT"), QPoint(540, 20)).blue() > 240);
        QVERIFY(finish(WallpaperFiles::ourWallpaperShowing()));

        finish(WallpaperFiles::restoreOriginalWallpapers(originals()));
        QCOMPARE(fehbg(), before);
        QCOMPARE(shownOn(QStringLiteral("LEFT")), QColor(Qt::green));
        QCOMPARE(shownOn(QStringLiteral("RIGHT")), QColor(Qt::green));
        QCOMPARE(shownOn(QStringLiteral("RIGHT"), QPoint(540, 20)), QColor(Qt::black));
        QVERIFY(!m_fakes.settings->contains(QStringLiteral("originalWallpapers")));
    }

    // The user sets a picture by hand while ours shows: turning off leaves it, and a later set
    // saves it rather than the one from before.
    void aPictureSetByHandIsSeen()
    {
        userRunsFeh({QStringLiteral("--bg-fill"), picture(QStringLiteral("first.png"), Qt::green).toLocalFile()});
        QVERIFY(setOurs(7, Qt::blue));
        const QUrl byHand = picture(QStringLiteral("by hand.png"), Qt::yellow);
        userRunsFeh({QStringLiteral("--bg-scale"), byHand.toLocalFile()});
        const QByteArray chosen = fehbg();

        finish(WallpaperFiles::restoreOriginalWallpapers(originals()));
        QCOMPARE(fehbg(), chosen);
        QCOMPARE(shownOn(QStringLiteral("LEFT")), QColor(Qt::yellow));

        QVERIFY(setOurs(8, Qt::blue));
        QVERIFY(shownOn(QStringLiteral("LEFT")).blue() > 240);
        finish(WallpaperFiles::restoreOriginalWallpapers(originals()));
        QCOMPARE(fehbg(), chosen);
        QCOMPARE(shownOn(QStringLiteral("RIGHT")), QColor(Qt::yellow));
    }

    // An earlier version saved the URL text decoded, a space and all: it still comes back.
    void anEarlierRecord()
    {
        const QUrl own = picture(QStringLiteral("my picture.png"), Qt::green);
        QVERIFY(setOurs(7, Qt::blue));
        const QString text = QStringLiteral("file://") + own.toLocalFile();
        m_fakes.settings->setValue(QStringLiteral("originalWallpapers"), QStringLiteral("{\"LEFT\": \"%1\", \"RIGHT\": \"%1\"}").arg(text));
        finish(WallpaperFiles::restoreOriginalWallpapers(originals()));
        QCOMPARE(shownOn(QStringLiteral("LEFT")), QColor(Qt::green));
        QCOMPARE(shownOn(QStringLiteral("RIGHT")), QColor(Qt::green));
        QVERIFY(fehbg().contains(own.toLocalFile().toUtf8()));
    }

    // Another session's desktop programs run on the machine (named as theirs, as another user's
    // would be); this session names no desktop and runs openbox: feh it is.
    void onlyThisSessionChoosesTheDesktop()
    {
        QList<QProcess *> others;
        const auto stop = qScopeGuard([&others] {
            for (QProcess *other : std::as_const(others)) {
                other->kill();
                other->waitForFinished();
                delete other;
            }
        });
        for (const QString &name : {QStringLiteral("sway"), QStringLiteral("xfdesktop"), QStringLiteral("plasmashell")}) {
            const QString program = m_files.filePath(name);
            QVERIFY(QFile::link(QStringLiteral("/bin/sleep"), program));
            others.append(new QProcess);
            others.last()->start(program, {QStringLiteral("60")});
            QVERIFY(others.last()->waitForStarted());
        }
        QMap<QByteArray, QByteArray> saved;
        for (const char *name : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "SWAYSOCK", "WAYLAND_DISPLAY"}) {
            saved.insert(name, qgetenv(name));
            qunsetenv(name);
        }
        const auto restore = qScopeGuard([&saved] {
            for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
                if (!it.value().isEmpty())
                    qputenv(it.key().constData(), it.value());
            }
        });
        QCOMPARE(DesktopSession::ofThisProcess().windowManager, QStringLiteral("Openbox"));
        const std::unique_ptr<DesktopPictures> chosen = DesktopPictures::forThisSession();
        QVERIFY(dynamic_cast<X11DesktopPictures *>(chosen.get()));
        QVERIFY(chosen->readsBack()); // feh, which is installed
    }

    // No ~/.fehbg and no picture on the root before our first set, only the plain colour the user
    // gave it: turning off brings that colour back and leaves no picture of ours on the root.
    void withoutFehbgTheRootGetsItsColourBack()
    {
        X11Probe probe;
        QVERIFY(probe.connected());
        probe.removeRootProperty("_XROOTPMAP_ID");
        probe.removeRootProperty("ESETROOT_PMAP_ID");
        QVERIFY(finish(Programs::run(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), QStringLiteral("#336699")})).succeeded());
        QCOMPARE(shownOn(QStringLiteral("LEFT")), QColor(0x33, 0x66, 0x99));

        QVERIFY(setOurs(7, Qt::blue));
        QVERIFY(shownOn(QStringLiteral("LEFT")).blue() > 240);
        QVERIFY(probe.rootValue("_XROOTPMAP_ID"));
        finish(WallpaperFiles::restoreOriginalWallpapers(originals()));
        QCOMPARE(shownOn(QStringLiteral("LEFT")), QColor(0x33, 0x66, 0x99));
        QCOMPARE(shownOn(QStringLiteral("RIGHT")), QColor(0x33, 0x66, 0x99));
        QCOMPARE(probe.rootValue("_XROOTPMAP_ID"), std::nullopt);
        QCOMPARE(probe.rootValue("ESETROOT_PMAP_ID"), std::nullopt);
        QVERIFY(fehbg().isEmpty());
        QVERIFY(!m_fakes.settings->contains(QStringLiteral("originalWallpapers")));
    }

    // A picture per monitor of the user's; our files are gone by the time we turn off. Both
    // monitors get theirs back from the user's own command line, in one run of feh.
    void twoMonitorsComeBackWhateverIsLeftOfOurs()
    {
        const QUrl left = picture(QStringLiteral("left.png"), Qt::green);
        const QUrl right = picture(QStringLiteral("right.png"), Qt::yellow);
        userRunsFeh({QStringLiteral("--bg-fill"), left.toLocalFile(), right.toLocalFile()});
        const QByteArray before = fehbg();
        QVERIFY(setOurs(7, Qt::blue));
        QVERIFY(shownOn(QStringLiteral("RIGHT")).blue() > 240);
        const QStringList ours = QDir(WallpaperFiles::folder()).entryList(QDir::Files);
        QCOMPARE(ours.size(), 2);
        for (const QString &name : ours)
            QVERIFY(QFile::remove(WallpaperFiles::folder() + u'/' + name));

        finish(WallpaperFiles::restoreOriginalWallpapers(originals()));
        QCOMPARE(shownOn(QStringLiteral("LEFT")), QColor(Qt::green));
        QCOMPARE(shownOn(QStringLiteral("RIGHT")), QColor(Qt::yellow));
        QCOMPARE(fehbg(), before);
    }

    // feh redraws every monitor each time it runs: a set and a turn-off run it once each.
    void fehRunsOncePerSet()
    {
        const QString bin = m_files.filePath(QStringLiteral("counting"));
        QVERIFY(QDir().mkpath(bin));
        const QString runs = m_files.filePath(QStringLiteral("feh runs"));
        QFile wrapper(bin + QStringLiteral("/feh"));
        QVERIFY(wrapper.open(QIODevice::WriteOnly));
        wrapper.write(QStringLiteral("#!/bin/sh\necho run >> '%1'\nexec /usr/bin/feh \"$@\"\n").arg(runs).toUtf8());
        wrapper.close();
        wrapper.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.toUtf8() + ':' + path);
        const auto restore = qScopeGuard([&path] { qputenv("PATH", path); });
        const auto count = [&runs] {
            QFile file(runs);
            return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
        };

        userRunsFeh({QStringLiteral("--bg-fill"), picture(QStringLiteral("mine.png"), Qt::green).toLocalFile()});
        QFile::remove(runs);
        QImage red(64, 36, QImage::Format_RGB32);
        red.fill(Qt::red);
        QImage blue = red;
        blue.fill(Qt::blue);
        QVERIFY(finish(WallpaperFiles::setScreenImages(m_sets.newSet(), Platform::screens().list(), {{7, red}, {8, blue}}, originals())));
        QCOMPARE(count(), 1);
        QVERIFY(shownOn(QStringLiteral("LEFT")).red() > 240);
        QVERIFY(shownOn(QStringLiteral("RIGHT")).blue() > 240);
        finish(WallpaperFiles::restoreOriginalWallpapers(originals()));
        QCOMPARE(count(), 2);
        QCOMPARE(shownOn(QStringLiteral("RIGHT")), QColor(Qt::green));
    }

    void missingFileIsRefused()
    {
        X11DesktopPictures desktop(X11DesktopPictures::Tool::Feh);
        QVERIFY_THROWS_EXCEPTION(DesktopError, finish(desktop.setPicture(screenNamed(QStringLiteral("LEFT")),
                                                                         QUrl::fromLocalFile(m_files.filePath(QStringLiteral("gone.jpg"))))));
        QCOMPARE(finish(desktop.state(screenNamed(QStringLiteral("LEFT")))).value(QStringLiteral("feh")).picture, std::nullopt);
    }

    // xwallpaper reports success for an output it does not know: the monitors here are no RandR
    // outputs, so setting them is refused; the output itself takes the picture and turns black.
    void xwallpaperNeedsAnOutput()
    {
        PELMORA_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("xwallpaper")).isEmpty(), "xwallpaper");
        X11DesktopPictures desktop(X11DesktopPictures::Tool::Xwallpaper);
        const QUrl red = picture(QStringLiteral("red picture.png"), Qt::red);
        QVERIFY_THROWS_EXCEPTION(DesktopError, finish(desktop.setPicture(screenNamed(QStringLiteral("LEFT")), red)));
        const Screen output{QStringLiteral("screen"), QRect(0, 0, 3000, 1080), 1.0};
        finish(desktop.setPicture(output, red));
        QCOMPARE(shownOn(QStringLiteral("RIGHT")), QColor(Qt::red));
        finish(desktop.restore(output, {{QStringLiteral("output"), QJsonObject()}}));
        QCOMPARE(shownOn(QStringLiteral("RIGHT")), QColor(Qt::black));
    }
};

PELMORA_X11_TEST_MAIN(QGuiApplication, TestX11Desktop)

#include "tst_X11Desktop.moc"
