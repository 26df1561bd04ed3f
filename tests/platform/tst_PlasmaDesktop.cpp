#include "MemorySettingsStore.h"
#include "TestSupport.h"
#include "X11Test.h"
#include "X11Probe.h"
#include "model/StoredSettings.h"
#include "pictures/WallpaperFiles.h"
#include "platform/BackgroundSettings.h"
#include "platform/Platform.h"
#include "platform/QtScreens.h"
#include "platform/desktops/PlasmaDesktopPictures.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>

using namespace std::chrono_literals;

// Beside a real Plasma shell on the one 1280 × 720 screen of tests/run-under-plasma. The shell
// fades a new picture in over about a second after the call returns, so every check waits for
// the pixels.
class TestPlasmaDesktop : public QObject
{
    Q_OBJECT

    // The sets of these tests: a newer one supersedes those still under way.
    SetCounter m_sets;

    Fakes m_fakes{};

    StoredRecord originals() const { return m_fakes.stored->record(Keys::originalWallpapers); }
    QTemporaryDir m_files;
    QUrl m_stripes;

    static QColor pixel(QPoint at)
    {
        return QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixelColor(at);
    }

    // Whether the screen shows about this colour at the point (our wallpaper is a JPEG file).
    static bool shows(QPoint at, QColor colour)
    {
        const QColor shown = pixel(at);
        return qAbs(shown.red() - colour.red()) < 40 && qAbs(shown.green() - colour.green()) < 40
            && qAbs(shown.blue() - colour.blue()) < 40;
    }

    // The desktop's wallpaper changed as the user would change it in Plasma's settings.
    static void userSets(const QString &body)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
                                                           QStringLiteral("org.kde.PlasmaShell"), QStringLiteral("evaluateScript"));
        call << QStringLiteral("var d = desktops()[0];\n") + body;
        QCOMPARE(QDBusConnection::sessionBus().call(call).type(), QDBusMessage::ReplyMessage);
    }

    static QJsonObject wallpaper()
    {
        return finish(Platform::desktopPictures().state(Platform::screens().list().value(0))).value(QStringLiteral("wallpaper")).settings;
    }

    bool setOurs(qint64 id)
    {
        QImage image(64, 36, QImage::Format_RGB32);
        image.fill(Qt::blue);
        return finish(WallpaperFiles::setScreenImages(m_sets.newSet(), Platform::screens().list(), {{id, image}}, originals()));
    }

    // Points where the fill modes differ for the striped picture: the left edge (green when the
    // whole picture shows, red when cropped), the top middle (the bars when it keeps its
    // proportions), the middle.
    const QPoint m_left{10, 360};
    const QPoint m_top{640, 20};
    const QPoint m_middle{640, 360};

private Q_SLOTS:
    void initTestCase()
    {
        PELMORA_REQUIRE_TOOL(QGuiApplication::platformName() == u"xcb", "an X server (tests/run-under-plasma)");
        // tests/run-under-plasma starts the shell where plasmashell is installed.
        PELMORA_REQUIRE_TOOL(QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.kde.plasmashell")),
                             "a Plasma shell (plasmashell, from plasma-workspace)");
        m_fakes = installFakes();
        Platform::setScreens(std::make_unique<QtScreens>());
        Platform::setDesktopPictures(std::make_unique<PlasmaDesktopPictures>());
        QCOMPARE(Platform::screens().list().size(), 1);
        // 400 × 100: green, red, blue.
        QImage stripes(400, 100, QImage::Format_RGB32);
        QPainter painter(&stripes);
        painter.fillRect(0, 0, 100, 100, Qt::green);
        painter.fillRect(100, 0, 200, 100, Qt::red);
        painter.fillRect(300, 0, 100, 100, Qt::blue);
        painter.end();
        const QString path = m_files.filePath(QStringLiteral("my stripes.png"));
        QVERIFY(stripes.save(path));
        m_stripes = QUrl::fromLocalFile(path);
    }

    // A new desktop has set nothing: after turning off it shows the desktop's own picture again.
    void aDesktopNeverChanged()
    {
        const QJsonObject own = wallpaper();
        QCOMPARE(own.value(QStringLiteral("wallpaperPlugin")), QJsonValue(QStringLiteral("org.kde.image")));
        QCOMPARE(own.value(QStringLiteral("Image")), QJsonValue(QJsonValue::Null));
        QCOMPARE(own.value(QStringLiteral("FillMode")), QJsonValue(QJsonValue::Null));

        QVERIFY(setOurs(7));
        QTRY_VERIFY_WITH_TIMEOUT(shows(m_middle, Qt::blue), 10000);
        finish(WallpaperFiles::restoreOriginalWallpapers(originals()));
        // Plasma's default picture, which is neither ours nor black.
        QTRY_VERIFY_WITH_TIMEOUT(!shows(m_middle, Qt::blue) && !shows(m_middle, Qt::black), 10000);
        QVERIFY(wallpaper().value(QStringLiteral("Image")).toString().isEmpty());
        QCOMPARE(wallpaper().value(QStringLiteral("wallpaperPlugin")), QJsonValue(QStringLiteral("org.kde.image")));
    }

    // The user's picture, its path with a space, in "keep proportions" (fill mode 1).
    void anImageThatKeepsItsProportions()
    {
        userSets(QStringLiteral("d.wallpaperPlugin = \"org.kde.image\";\n"
                                "d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
                                "d.writeConfig(\"Image\", %1);\nd.writeConfig(\"FillMode\", 1);\n")
                     .arg(PlasmaDesktopPictures::stringLiteral(m_stripes.toString(QUrl::FullyEncoded))));
        QTRY_VERIFY_WITH_TIMEOUT(shows(m_left, Qt::green), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(shows(m_top, Qt::black), 10000);
        const QJsonObject own = wallpaper();

        QVERIFY(setOurs(8));
        QTRY_VERIFY_WITH_TIMEOUT(shows(m_top, Qt::blue), 10000);
        QVERIFY(finish(WallpaperFiles::ourWallpaperShowing()));
        finish(WallpaperFiles::restoreOriginalWallpapers(originals()));
        QTRY_VERIFY_WITH_TIMEOUT(shows(m_left, Qt::green), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(shows(m_top, Qt::black), 10000);
        QCOMPARE(wallpaper(), own);
    }

    void aPlainColour()
    {
        userSets(QStringLiteral("d.wallpaperPlugin = \"org.kde.color\";\n"
                                "d.currentConfigGroup = [\"Wallpaper\", \"org.kde.color\", \"General\"];\n"
                                "d.writeConfig(\"Color\", \"255,0,255\");\n"));
        QTRY_VERIFY_WITH_TIMEOUT(shows(m_middle, Qt::magenta), 10000);

        QVERIFY(setOurs(9));
        QTRY_VERIFY_WITH_TIMEOUT(shows(m_middle, Qt::blue), 10000);
        finish(WallpaperFiles::restoreOriginalWallpapers(originals()));
        QTRY_VERIFY_WITH_TIMEOUT(shows(m_middle, Qt::magenta), 10000);
        QCOMPARE(wallpaper().value(QStringLiteral("wallpaperPlugin")), QJsonValue(QStringLiteral("org.kde.color")));
    }

    // An earlier version saved only the picture's URL text, decoded: it still comes back, in
    // the image wallpaper's default fill (scaled and cropped).
    void anEarlierRecord()
    {
        QVERIFY(setOurs(10));
        QTRY_VERIFY_WITH_TIMEOUT(shows(m_middle, Qt::blue), 10000);
        const QString screen = Platform::screens().list().value(0).name;
        m_fakes.settings->setValue(QStringLiteral("originalWallpapers"),
                                   QStringLiteral("{\"%1\": \"file://%2\"}").arg(screen, m_stripes.toLocalFile()));
        finish(WallpaperFiles::restoreOriginalWallpapers(originals()));
        QTRY_VERIFY_WITH_TIMEOUT(shows(m_left, Qt::red), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(shows(m_top, Qt::red), 10000);
    }

    // "Open desktop wallpaper settings": Plasma 5 has no settings module for the wallpaper; the
    // shell opens the desktop's own settings dialog, whose first page it is. Last: the dialog
    // stays open over the desktop.
    void theDesktopsSettingsOpen()
    {
        const std::optional<BackgroundSettings::Command> command = BackgroundSettings::forThisSession();
        QVERIFY(command);
        BackgroundSettings::open(*command);
        X11Probe probe;
        const auto dialogShown = [&probe] {
            const QList<xcb_window_t> windows = probe.descendants(probe.root());
            return std::any_of(windows.cbegin(), windows.cend(), [&probe](xcb_window_t window) {
                return probe.windowClass(window).startsWith("plasmashell") && probe.title(window).endsWith("Settings — Plasma")
                    && probe.viewable(window);
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(dialogShown(), 20000);
    }
};

PELMORA_X11_TEST_MAIN(QGuiApplication, TestPlasmaDesktop)

#include "tst_PlasmaDesktop.moc"
