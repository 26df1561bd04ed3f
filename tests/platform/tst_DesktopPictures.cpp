#include "FakeScreens.h"
#include "MemorySettingsStore.h"
#include "TestSupport.h"
#include "pictures/WallpaperFiles.h"
#include "platform/desktops/GSettingsDesktopPictures.h"
#include "platform/desktops/PlasmaDesktopPictures.h"
#include "platform/Platform.h"
#include "platform/Programs.h"
#include "platform/desktops/SwayDesktopPictures.h"
#include "platform/desktops/X11DesktopPictures.h"
#include "platform/desktops/XfceDesktopPictures.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace std::chrono_literals;
using Desktop = DesktopPictures::Desktop;

Q_DECLARE_METATYPE(DesktopPictures::Desktop)
Q_DECLARE_METATYPE(GSettingsDesktopPictures::Keys)

// The Plasma shell's scripting service as far as we use it: it records each script and answers
// with a set text, or with an error.
class PlasmaStandIn : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.PlasmaShell")

public:
    QStringList scripts;
    QString answer;
    bool fail = false;

public Q_SLOTS:
    QString evaluateScript(const QString &script)
    {
        scripts.append(script);
        if (fail)
            sendErrorReply(QDBusError::Failed, QStringLiteral("Error: The screens have changed."));
        return answer;
    }
};

namespace {

ProgramResult gsettings(const QStringList &arguments)
{
    return finish(Programs::run(QStringLiteral("gsettings"), arguments));
}

QString gsettingsValue(const QString &schema, const QString &key)
{
    return QString::fromUtf8(gsettings({QStringLiteral("get"), schema, key}).output).trimmed();
}

ProgramResult xfconf(const QStringList &arguments)
{
    return finish(Programs::run(QStringLiteral("xfconf-query"), arguments));
}

// What `swaymsg -t get_config` answers.
const QByteArray swayConfig = "{\"config\": \"set $mod Mod4\\noutput * bg /usr/share/backgrounds/sway/blue.png fill\\n"
                              "output DP-3 background \\\"/home/user/my pics/x.png\\\" center\\n\"}";
const QByteArray swayOutputs = "[{\"name\": \"DP-3\", \"active\": true, \"rect\": {\"x\": 1280, \"y\": 0, \"width\": 960, \"height\": 540}},"
                               " {\"name\": \"eDP-1\", \"active\": false, \"rect\": {\"x\": 0, \"y\": 0, \"width\": 0, \"height\": 0}},"
                               " {\"name\": \"DP-4\", \"active\": true, \"rect\": {\"x\": 0, \"y\": 0, \"width\": 1280, \"height\": 720}}]";

} // namespace

class TestDesktopPictures : public QObject
{
    Q_OBJECT

    Fakes m_fakes{};
    QTemporaryDir m_files;
    bool m_busUsesTestFolders = false;
    const Screen m_left{QStringLiteral("HDMI-1"), QRect(0, 0, 2560, 1440), 2.0};
    const Screen m_right{QStringLiteral("DP-1"), QRect(2560, 0, 1920, 1080), 1.0};

    QUrl file(const QString &name)
    {
        const QString path = m_files.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return QUrl::fromLocalFile(path);
    }

    // A stand-in program on the PATH that records its arguments and answers "-t <type>" with
    // answers[type].
    QString standIn(const QString &program, const QHash<QString, QByteArray> &answers = {})
    {
        const QString bin = m_files.filePath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        const QString record = m_files.filePath(program + QStringLiteral(".record"));
        const QString answerFolder = m_files.filePath(program + QStringLiteral(".answers"));
        QFile::remove(record);
        QDir().mkpath(answerFolder);
        for (auto it = answers.cbegin(); it != answers.cend(); ++it) {
            QFile a(answerFolder + u'/' + it.key());
            a.open(QIODevice::WriteOnly);
            a.write(it.value());
        }
        QFile script(bin + u'/' + program);
        script.open(QIODevice::WriteOnly);
        script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '%1'\n"
                                    "echo -- >> '%1'\n"
                                    "if [ \"$1\" = -t ]; then cat \"%2/$2\"; fi\n")
                         .arg(record, answerFolder)
                         .toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
        if (!qEnvironmentVariable("PATH").startsWith(bin))
            qputenv("PATH", (bin + u':' + qEnvironmentVariable("PATH")).toUtf8());
        return record;
    }

    static QList<QStringList> calls(const QString &record)
    {
        QFile f(record);
        f.open(QIODevice::ReadOnly);
        QList<QStringList> list;
        QStringList current;
        for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            if (line == u"--") {
                list.append(current);
                current.clear();
            } else {
                current.append(line);
            }
        }
        return list;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // gsettings keeps its values in $XDG_CONFIG_HOME/glib-2.0/settings/keyfile instead of dconf.
        qputenv("GSETTINGS_BACKEND", "keyfile");
        // Programs the session bus starts (xfconfd) write into the test's folders, not the user's.
        QDBusMessage update = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("UpdateActivationEnvironment"));
        QMap<QString, QString> environment;
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            environment.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
        qDBusRegisterMetaType<QMap<QString, QString>>();
        update << QVariant::fromValue(environment);
        m_busUsesTestFolders = QDBusConnection::sessionBus().call(update).type() == QDBusMessage::ReplyMessage;
    }

    void init()
    {
        m_fakes = installFakes();
        m_fakes.screens->screens = {m_right, m_left};
        QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/glib-2.0/settings/keyfile"));
    }

    void desktopChoice_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("running");
        QTest::addColumn<Desktop>("expected");
        QTest::newRow("Ubuntu") << "ubuntu:GNOME" << QStringList() << Desktop::Gnome;
        QTest::newRow("Budgie") << "Budgie:GNOME" << QStringList() << Desktop::Gnome;
        QTest::newRow("Cinnamon") << "X-Cinnamon" << QStringList() << Desktop::Cinnamon;
        QTest::newRow("MATE") << "MATE" << QStringList() << Desktop::Mate;
        QTest::newRow("Plasma") << "KDE" << QStringList() << Desktop::Plasma;
        QTest::newRow("XFCE") << "XFCE" << QStringList() << Desktop::Xfce;
        QTest::newRow("sway") << "sway" << QStringList() << Desktop::Sway;
        QTest::newRow("unset, plasmashell running") << "" << QStringList{"bash", "plasmashell"} << Desktop::Plasma;
        QTest::newRow("unknown, xfdesktop running") << "Hyprland" << QStringList{"xfdesktop"} << Desktop::Xfce;
        QTest::newRow("nothing known") << "i3" << QStringList{"i3", "bash"} << Desktop::X11;
    }

    void desktopChoice()
    {
        QFETCH(QString, current);
        QFETCH(QStringList, running);
        QFETCH(Desktop, expected);
        QCOMPARE(DesktopPictures::desktopFor(current, running), expected);
    }

    void programsGetTheirArgumentsAsGiven()
    {
        const ProgramResult echoed = finish(Programs::run(QStringLiteral("printf"), {QStringLiteral("%s|"), QStringLiteral("a b"), QStringLiteral("$(id); x")}));
        QVERIFY(echoed.succeeded());
        QCOMPARE(echoed.output, QByteArray("a b|$(id); x|"));
        QVERIFY(!finish(Programs::run(QStringLiteral("no-such-program-here"), {})).started);
        const ProgramResult stuck = finish(Programs::run(QStringLiteral("sleep"), {QStringLiteral("30")}, 200ms));
        QVERIFY(stuck.started && !stuck.finished);
    }

    void gvariantStrings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("uri") << "file:///home/user/My%20Pictures/a.jpg";
        QTest::newRow("quotes") << "it's \"here\"";
        QTest::newRow("backslash and newline") << "a\\b\nc\td";
        QTest::newRow("non-ASCII") << "Écran été ☀";
    }

    void gvariantStrings()
    {
        QFETCH(QString, text);
        QCOMPARE(GSettingsDesktopPictures::parseStringLiteral(GSettingsDesktopPictures::stringLiteral(text)), std::optional(text));
        // gsettings reads our literal as the same text.
        const ProgramResult checked = finish(Programs::run(QStringLiteral("gsettings"),
            {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.background"), QStringLiteral("picture-uri"), GSettingsDesktopPictures::stringLiteral(text)}));
        if (!checked.started)
            QSKIP("gsettings is not installed");
        QCOMPARE(GSettingsDesktopPictures::parseStringLiteral(gsettingsValue(QStringLiteral("org.gnome.desktop.background"), QStringLiteral("picture-uri"))),
                 std::optional(text));
    }

    void gvariantStringForms()
    {
        QCOMPARE(GSettingsDesktopPictures::parseStringLiteral(QStringLiteral("\"it's\"")), std::optional(QStringLiteral("it's")));
        QCOMPARE(GSettingsDesktopPictures::parseStringLiteral(QStringLiteral("'caf\\u00e9 \\U0001f600'")), std::optional(QStringLiteral("café 😀")));
        for (const char *bad : {"plain", "'open", "'a'b'", "'\\u12'", "@ms nothing"})
            QVERIFY2(!GSettingsDesktopPictures::parseStringLiteral(QString::fromLatin1(bad)), bad);
    }

    void gsettingsDesktops_data()
    {
        QTest::addColumn<GSettingsDesktopPictures::Keys>("keys");
        QTest::newRow("GNOME") << GSettingsDesktopPictures::gnome();
        QTest::newRow("Cinnamon") << GSettingsDesktopPictures::cinnamon();
        QTest::newRow("MATE") << GSettingsDesktopPictures::mate();
    }

    void gsettingsDesktops()
    {
        QFETCH(GSettingsDesktopPictures::Keys, keys);
        const ProgramResult schemas = gsettings({QStringLiteral("list-schemas")});
        if (!schemas.succeeded() || !schemas.output.split('\n').contains(keys.schema.toUtf8()))
            QSKIP("the desktop's settings schema is not installed");
        GSettingsDesktopPictures desktop(keys);
        QVERIFY(!desktop.perScreen());
        const std::optional<QUrl> before = finish(desktop.picture(m_left));
        QVERIFY(before);

        const QUrl mine = file(QStringLiteral("it's a \"picture\".jpg"));
        finish(desktop.setPicture(m_left, mine));
        QCOMPARE(finish(desktop.picture(m_right)), std::optional(mine));
        QCOMPARE(gsettingsValue(keys.schema, QStringLiteral("picture-options")), QStringLiteral("'zoom'"));
        if (!keys.darkPicture.isEmpty())
            QCOMPARE(gsettingsValue(keys.schema, keys.darkPicture), gsettingsValue(keys.schema, keys.picture));

        finish(desktop.setSpanned(file(QStringLiteral("spanned.jpg"))));
        QCOMPARE(finish(desktop.picture(m_left))->fileName(), QStringLiteral("spanned.jpg"));
        QCOMPARE(gsettingsValue(keys.schema, QStringLiteral("picture-options")), QStringLiteral("'spanned'"));

        finish(desktop.resetPicture(m_left));
        QCOMPARE(finish(desktop.picture(m_left)), before);
        QVERIFY(gsettings({QStringLiteral("list-recursively"), keys.schema}).output.contains("picture-options 'zoom'"));
    }

    void gnomeDarkStyleShowsTheDarkPicture()
    {
        GSettingsDesktopPictures desktop(GSettingsDesktopPictures::gnome());
        const QString schema = QStringLiteral("org.gnome.desktop.background");
        if (!gsettings({QStringLiteral("set"), schema, QStringLiteral("picture-uri-dark"), QStringLiteral("'file:///dark.png'")}).succeeded())
            QSKIP("GNOME's settings schema is not installed");
        gsettings({QStringLiteral("set"), QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), QStringLiteral("'prefer-dark'")});
        QCOMPARE(finish(desktop.picture(m_left)), std::optional(QUrl(QStringLiteral("file:///dark.png"))));
    }

    void gnomeWallpaperAndRestore()
    {
        const QString schema = QStringLiteral("org.gnome.desktop.background");
        if (!gsettings({QStringLiteral("set"), schema, QStringLiteral("picture-uri"), QStringLiteral("'file:///home/user/own.jpg'")}).succeeded())
            QSKIP("GNOME's settings schema is not installed");
        Platform::setDesktopPictures(DesktopPictures::create(Desktop::Gnome));
        QImage image(32, 18, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QList<Screen> screens = m_fakes.screens->screens;

        QVERIFY(finish(WallpaperFiles::setScreenImages(WallpaperFiles::newSet(), screens, {{7, image}, {7, image}})));
        QVERIFY(gsettingsValue(schema, QStringLiteral("picture-uri")).contains(QStringLiteral("/Pelmora/Wallpaper/pelmora-7-")));
        QVERIFY(finish(WallpaperFiles::ourWallpaperShowing()));

        QVERIFY(finish(WallpaperFiles::setScreenImages(WallpaperFiles::newSet(), screens, {{7, image}, {8, image}})));
        QVERIFY(gsettingsValue(schema, QStringLiteral("picture-uri")).endsWith(QStringLiteral("-spanned.jpg'")));
        QCOMPARE(gsettingsValue(schema, QStringLiteral("picture-options")), QStringLiteral("'spanned'"));

        finish(WallpaperFiles::restoreOriginalWallpapers());
        QCOMPARE(gsettingsValue(schema, QStringLiteral("picture-uri")), QStringLiteral("'file:///home/user/own.jpg'"));
        QCOMPARE(gsettingsValue(schema, QStringLiteral("picture-uri-dark")), QStringLiteral("'file:///home/user/own.jpg'"));
        QVERIFY(!m_fakes.settings->contains(QStringLiteral("originalWallpapers")));
    }

    void xfce()
    {
        if (!m_busUsesTestFolders)
            QSKIP("no private session bus that starts xfconfd in the test's folders");
        const ProgramResult probe = xfconf({QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-l")});
        if (!probe.succeeded())
            QSKIP("xfconf-query does not run here (it needs xfconf, libxfconf-0-3 and a session bus)");
        XfceDesktopPictures desktop;
        QCOMPARE(finish(desktop.picture(m_left)), std::nullopt);

        const QUrl mine = file(QStringLiteral("xfce picture.jpg"));
        finish(desktop.setPicture(m_left, mine));
        QCOMPARE(finish(desktop.picture(m_left)), std::optional(mine));
        QCOMPARE(finish(desktop.picture(m_right)), std::nullopt);
        const QString base = QStringLiteral("/backdrop/screen0/monitorHDMI-1/workspace0/");
        QCOMPARE(xfconf({QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-p"), base + QStringLiteral("image-style")}).output,
                 QByteArray("5\n"));

        // A picture per workspace: every workspace gets it.
        xfconf({QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-p"), QStringLiteral("/backdrop/single-workspace-mode"),
                QStringLiteral("-n"), QStringLiteral("-t"), QStringLiteral("bool"), QStringLiteral("-s"), QStringLiteral("false")});
        xfconf({QStringLiteral("-c"), QStringLiteral("xfwm4"), QStringLiteral("-p"), QStringLiteral("/general/workspace_count"),
                QStringLiteral("-n"), QStringLiteral("-t"), QStringLiteral("int"), QStringLiteral("-s"), QStringLiteral("2")});
        finish(desktop.setPicture(m_right, mine));
        for (const char *workspace : {"workspace0", "workspace1"}) {
            const ProgramResult image = xfconf({QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-p"),
                                                QStringLiteral("/backdrop/screen0/monitorDP-1/%1/last-image").arg(QLatin1String(workspace))});
            QCOMPARE(image.output.trimmed(), mine.toLocalFile().toUtf8());
        }

        finish(desktop.resetPicture(m_right));
        QCOMPARE(finish(desktop.picture(m_right)), std::nullopt);
        QVERIFY(!xfconf({QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-p"),
                         QStringLiteral("/backdrop/screen0/monitorDP-1/workspace1/last-image")}).succeeded());
    }

    void plasmaScripts()
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("plasma-stand-in"));
        if (!bus.isConnected())
            QSKIP("no session bus");
        PlasmaStandIn shell;
        QVERIFY(bus.registerObject(QStringLiteral("/PlasmaShell"), &shell, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(QStringLiteral("org.kde.plasmashell")));
        PlasmaDesktopPictures desktop;

        finish(desktop.setPicture(m_right, QUrl::fromLocalFile(QStringLiteral("/tmp/a \"b\".jpg"))));
        QCOMPARE(shell.scripts.size(), 1);
        const QString set = shell.scripts.last();
        // DP-1 is the second screen from the left of two.
        QVERIFY(set.contains(QStringLiteral("if (ids.length != 2)")));
        QVERIFY(set.contains(QStringLiteral("var d = desktopForScreen(ids[1]);")));
        QVERIFY(set.contains(QStringLiteral("d.wallpaperPlugin = \"org.kde.image\";")));
        QVERIFY(set.contains(QStringLiteral("d.writeConfig(\"Image\", \"file:///tmp/a%20%22b%22.jpg\");")));
        QVERIFY(set.contains(QStringLiteral("d.writeConfig(\"FillMode\", 2);")));

        shell.answer = QStringLiteral("file:///home/user/Pictures/sea.jpg\n");
        QCOMPARE(finish(desktop.picture(m_left)), std::optional(QUrl(QStringLiteral("file:///home/user/Pictures/sea.jpg"))));
        QVERIFY(shell.scripts.last().contains(QStringLiteral("var d = desktopForScreen(ids[0]);")));
        QVERIFY(shell.scripts.last().contains(QStringLiteral("print(d.readConfig(\"Image\"));")));

        finish(desktop.resetPicture(m_left));
        QVERIFY(shell.scripts.last().contains(QStringLiteral("d.writeConfig(\"Image\", \"\");")));

        shell.fail = true;
        QVERIFY_THROWS_EXCEPTION(DesktopError, finish(desktop.setPicture(m_left, QUrl::fromLocalFile(QStringLiteral("/tmp/x.jpg")))));
        QCOMPARE(finish(desktop.picture(m_left)), std::nullopt);

        bus.unregisterService(QStringLiteral("org.kde.plasmashell"));
        QVERIFY_THROWS_EXCEPTION(DesktopError, finish(desktop.setPicture(m_left, QUrl::fromLocalFile(QStringLiteral("/tmp/x.jpg")))));
    }

    void javascriptStrings()
    {
        QCOMPARE(PlasmaDesktopPictures::stringLiteral(QStringLiteral("a\"b\\c\n</script>")), QStringLiteral("\"a\\\"b\\\\c\\n</script>\""));
    }

    void swayCommands()
    {
        // sway's outputs are DP-3 (right) and DP-4 (left), the X server's names are not sway's.
        const QString record = standIn(QStringLiteral("swaymsg"), {{QStringLiteral("get_config"), swayConfig}, {QStringLiteral("get_outputs"), swayOutputs}});
        SwayDesktopPictures desktop;
        QVERIFY(!desktop.readsBack());
        const QUrl mine = file(QStringLiteral("sway picture.jpg"));
        finish(desktop.setPicture(m_right, mine));
        finish(desktop.resetPicture(m_right));
        finish(desktop.resetPicture(m_left));
        QVERIFY_THROWS_EXCEPTION(DesktopError, finish(desktop.setPicture(m_left, file(QStringLiteral("$(touch x).jpg")))));
        QCOMPARE(calls(record), (QList<QStringList>{
                                    {"-t", "get_outputs"},
                                    {"output", "DP-3", "bg", u'"' + mine.toLocalFile() + u'"', "fill"},
                                    {"-t", "get_outputs"},
                                    {"-t", "get_config"},
                                    {"output", "DP-3", "bg", "\"/home/user/my pics/x.png\" center"},
                                    {"-t", "get_outputs"},
                                    {"-t", "get_config"},
                                    {"output", "DP-4", "bg", "/usr/share/backgrounds/sway/blue.png fill"},
                                }));
        // An output of the same name wins; without a match by count, the screen's own name.
        const QList<Screen> screens{m_right, m_left};
        QCOMPARE(SwayDesktopPictures::outputName(m_right, screens, R"([{"name":"DP-1","active":true,"rect":{"x":0,"y":0,"width":10,"height":10}},{"name":"X","active":true,"rect":{"x":10,"y":0,"width":10,"height":10}}])"),
                 QStringLiteral("DP-1"));
        QCOMPARE(SwayDesktopPictures::outputName(m_right, screens, "[]"), QStringLiteral("DP-1"));
        QCOMPARE(SwayDesktopPictures::configuredBackground(QStringLiteral("output HDMI-1 mode 1920x1080\n"), QStringLiteral("HDMI-1")), std::nullopt);
    }

    void xwallpaperCommands()
    {
        const QString record = standIn(QStringLiteral("xwallpaper"));
        X11DesktopPictures desktop(X11DesktopPictures::Tool::Xwallpaper);
        QVERIFY(!desktop.readsBack());
        const QUrl mine = file(QStringLiteral("x picture.jpg"));
        finish(desktop.setPicture(m_left, mine));
        finish(desktop.resetPicture(m_left));
        QCOMPARE(calls(record), (QList<QStringList>{{"--output", "HDMI-1", "--zoom", mine.toLocalFile()}, {"--clear"}}));
    }

    void fehbgAndMonitorLists()
    {
        // Older feh quotes a quote as '\'', newer as '"'"'.
        QCOMPARE(X11DesktopPictures::fehbgFiles(QStringLiteral("#!/bin/sh\nfeh --no-fehbg --bg-fill '/a/one.jpg' '/b/it'\\''s two.png' \n")),
                 (QStringList{"/a/one.jpg", "/b/it's two.png"}));
        QCOMPARE(X11DesktopPictures::fehbgFiles(QStringLiteral("#!/bin/sh\n/usr/bin/feh --no-fehbg --bg-fill '/b/it'\"'\"'s.png' '/c/$x.png'\n")),
                 (QStringList{"/b/it's.png", "/c/$x.png"}));
        QCOMPARE(X11DesktopPictures::fehbgFiles(QStringLiteral("#!/bin/sh\n")), QStringList());
        QCOMPARE(X11DesktopPictures::listedMonitors(QStringLiteral("Monitors: 2\n 0: +*DP-1 1920/527x1080/296+0+0  DP-1\n 1: +HDMI-1 2560/597x1440/336+1920+0  HDMI-1\n")),
                 (QStringList{"DP-1", "HDMI-1"}));
    }
};

PELMORA_TEST_MAIN(QGuiApplication, TestDesktopPictures)
#include "tst_DesktopPictures.moc"
