#include "MemorySettingsStore.h"
#include "TestSupport.h"
#include "model/StoredSettings.h"
#include "pictures/WallpaperFiles.h"
#include "platform/Platform.h"
#include "platform/Programs.h"
#include "platform/QtScreens.h"
#include "platform/desktops/X11DesktopPictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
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
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X server");
        m_fakes = installFakes();
        Platform::setScreens(std::make_unique<QtScreens>());
    }

    void init()
    {
        QFile::remove(QDir::homePath() + QStringLiteral("/.fehbg"));
        m_fakes.settings->remove(QStringLiteral("originalWallpapers"));
        if (!QFile::exists(QStringLiteral("/usr/bin/feh")))
            QSKIP("feh is not installed");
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
        if (!QFile::exists(QStringLiteral("/usr/bin/xwallpaper")))
            QSKIP("xwallpaper is not installed");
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

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    TestX11Desktop test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_X11Desktop.moc"
