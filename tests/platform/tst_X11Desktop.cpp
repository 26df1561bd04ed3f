#include "TestSupport.h"
#include "platform/Platform.h"
#include "platform/QtScreens.h"
#include "platform/desktops/X11DesktopPictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>

// On the private X server of tests/run-under-x11: monitors LEFT and RIGHT side by side.
class TestX11Desktop : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;

    QUrl picture(const QString &name, QColor colour)
    {
        QImage image(160, 90, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_files.filePath(name);
        image.save(path, "PNG");
        return QUrl::fromLocalFile(path);
    }

    // The colour in the middle of a monitor, as the X server shows it.
    static QColor shownOn(const QString &monitor)
    {
        const auto screens = QGuiApplication::screens();
        for (QScreen *screen : screens) {
            if (screen->name() == monitor) {
                const QImage shot = screen->grabWindow(0).toImage();
                return shot.pixelColor(shot.width() / 2, shot.height() / 2);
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

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X server");
        installFakes();
        Platform::setScreens(std::make_unique<QtScreens>());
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
        if (!QFile::exists(QStringLiteral("/usr/bin/feh")))
            QSKIP("feh is not installed");
        const QUrl red = picture(QStringLiteral("red picture.png"), Qt::red);
        const QUrl blue = picture(QStringLiteral("it's blue.png"), Qt::blue);
        X11DesktopPictures desktop(X11DesktopPictures::Tool::Feh);
        finish(desktop.setPicture(screenNamed(QStringLiteral("RIGHT")), blue));
        finish(desktop.setPicture(screenNamed(QStringLiteral("LEFT")), red));
        QCOMPARE(shownOn(QStringLiteral("LEFT")), QColor(Qt::red));
        QCOMPARE(shownOn(QStringLiteral("RIGHT")), QColor(Qt::blue));

        // A later instance reads the pictures back from ~/.fehbg.
        X11DesktopPictures later(X11DesktopPictures::Tool::Feh);
        QCOMPARE(finish(later.picture(screenNamed(QStringLiteral("LEFT")))), std::optional(red));
        QCOMPARE(finish(later.picture(screenNamed(QStringLiteral("RIGHT")))), std::optional(blue));

        // Reset: feh needs a picture for each monitor while one still has its own; none left,
        // the root turns black and ~/.fehbg goes.
        finish(later.resetPicture(screenNamed(QStringLiteral("RIGHT"))));
        QCOMPARE(shownOn(QStringLiteral("RIGHT")), QColor(Qt::red));
        finish(later.resetPicture(screenNamed(QStringLiteral("LEFT"))));
        QCOMPARE(shownOn(QStringLiteral("LEFT")), QColor(Qt::black));
        QCOMPARE(finish(later.picture(screenNamed(QStringLiteral("LEFT")))), std::nullopt);
        QVERIFY(!QFile::exists(QDir::homePath() + QStringLiteral("/.fehbg")));
    }

    void missingFileIsRefused()
    {
        if (!QFile::exists(QStringLiteral("/usr/bin/feh")))
            QSKIP("feh is not installed");
        X11DesktopPictures desktop(X11DesktopPictures::Tool::Feh);
        QVERIFY_THROWS_EXCEPTION(DesktopError, finish(desktop.setPicture(screenNamed(QStringLiteral("LEFT")),
                                                                         QUrl::fromLocalFile(m_files.filePath(QStringLiteral("gone.jpg"))))));
        QCOMPARE(finish(desktop.picture(screenNamed(QStringLiteral("LEFT")))), std::nullopt);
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
