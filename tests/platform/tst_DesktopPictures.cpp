#include "FakeScreens.h"
#include "MemorySettingsStore.h"
#include "TestSupport.h"
#include "model/StoredSettings.h"
#include "pictures/WallpaperFiles.h"
#include "platform/BackgroundSettings.h"
#include "platform/desktops/DesktopSession.h"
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
#include <QJsonDocument>
#include <QProcess>
#include <QScopeGuard>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using Desktop = DesktopPictures::Desktop;

// These declarations let QTest data columns and QFETCH carry Desktop and Keys values.
Q_DECLARE_METATYPE(DesktopPictures::Desktop)
Q_DECLARE_METATYPE(GSettingsDesktopPictures::Keys)

// The Plasma shell's scripting service as far as we use it: it records each script and answers
// with a set text, or with an error.
class PlasmaStandIn : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.PlasmaShell")

public:
    // Each script received, in arrival order, including scripts answered with an error; tests
    // check the count and the last one.
    QStringList scripts;
    // The text each call returns while fail is false, for example the JSON that state() parses.
    QString answer;
    // When true, each call is answered with a D-Bus error, which the back-end must turn into
    // DesktopError.
    bool fail = false;

public Q_SLOTS:
    // Exported as a slot at /PlasmaShell. The script is appended before fail is looked at, so
    // failing calls still count; in plasmaScripts, seven calls (one set, four state/restore, two
    // failing) come before the multi-screen set that makes the count 8.
    QString evaluateScript(const QString &script)
    {
        scripts.append(script);
        // Once an error reply has been sent through QDBusContext, the slot's return value is not
        // sent, so the caller sees only the error.
        if (fail)
            sendErrorReply(QDBusError::Failed, QStringLiteral("Error: The screens have changed."));
        return answer;
    }
};

namespace {

// Runs the real gsettings program and hands back its finished ProgramResult.
ProgramResult gsettings(const QStringList &arguments)
{
    return finish(Programs::run(QStringLiteral("gsettings"), arguments));
}

// The value comes back in GVariant text form, such as 'scaled' with its quotes; only the trailing
// newline is trimmed, so tests compare against quoted literals.
QString gsettingsValue(const QString &schema, const QString &key)
{
    return QString::fromUtf8(gsettings({QStringLiteral("get"), schema, key}).output).trimmed();
}

// Whether the keyfile back-end holds a value of the user's for the key (one never set is not there).
bool userSet(const QString &schema, const QString &key)
{
    // GSETTINGS_BACKEND=keyfile in initTestCase makes gsettings write here, and init deletes the
    // file before each test. A missing file means no key was set.
    QFile file(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/glib-2.0/settings/keyfile"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Keyfile groups are the schema id with dots turned into slashes: org.gnome.desktop.background
    // becomes [org/gnome/desktop/background].
    const QString group = u'[' + QString(schema).replace(u'.', u'/') + u']';
    bool inGroup = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        // Every header line resets inGroup, so a key of the same name in another schema's group is
        // not counted.
        if (line.startsWith(u'['))
            inGroup = line == group;
        else if (inGroup && line.startsWith(key + u'='))
            return true;
    }
    return false;
}

// A small 32×18 image of one colour; the tests only need some image to write, not a particular
// picture.
QImage solid()
{
    QImage image(32, 18, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

// Runs the real xfconf-query program; it reaches xfconfd over the session bus.
ProgramResult xfconf(const QStringList &arguments)
{
    return finish(Programs::run(QStringLiteral("xfconf-query"), arguments));
}

// -n creates the property when it does not exist yet, and -t gives the type that creating it
// requires.
void xfconfSet(const QString &channel, const QString &property, const QString &type, const QString &value)
{
    QVERIFY(xfconf({QStringLiteral("-c"), channel, QStringLiteral("-p"), property, QStringLiteral("-n"), QStringLiteral("-t"), type,
                    QStringLiteral("-s"), value}).succeeded());
}

// A property of the desktop channel; nothing when it is not there.
std::optional<QString> xfconfValue(const QString &property)
{
    // xfconf-query fails for a property that does not exist, and that failure becomes nullopt, so
    // tests can check that a property was removed rather than emptied.
    const ProgramResult result = xfconf({QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-p"), property});
    if (!result.succeeded())
        return std::nullopt;
    // chopped(1) drops the newline xfconf-query prints after the value.
    return QString::fromUtf8(result.output).chopped(1);
}

// For example ("HDMI-1", 1, "last-image") gives
// /backdrop/screen0/monitorHDMI-1/workspace1/last-image.
QString xfceProperty(const char *monitor, int workspace, const char *key)
{
    return QStringLiteral("/backdrop/screen0/monitor%1/workspace%2/%3").arg(QLatin1String(monitor)).arg(workspace).arg(QLatin1String(key));
}

// What `swaymsg -t get_config` answers.
const QByteArray swayConfig = "{\"config\": \"set $mod Mod4\\noutput * bg /usr/share/backgrounds/sway/blue.png fill\\n"
                              "output DP-3 background \\\"/home/user/my pics/x.png\\\" center\\n\"}";
// What `swaymsg -t get_outputs` answers: DP-4 at x 0 and DP-3 at x 1280, so by position DP-4 is
// left and DP-3 right. eDP-1 is inactive with an empty rectangle, which leaves two active outputs
// for the test's two screens.
const QByteArray swayOutputs = "[{\"name\": \"DP-3\", \"active\": true, \"rect\": {\"x\": 1280, \"y\": 0, \"width\": 960, \"height\": 540}},"
                               " {\"name\": \"eDP-1\", \"active\": false, \"rect\": {\"x\": 0, \"y\": 0, \"width\": 0, \"height\": 0}},"
                               " {\"name\": \"DP-4\", \"active\": true, \"rect\": {\"x\": 0, \"y\": 0, \"width\": 1280, \"height\": 720}}]";

} // namespace

// Each slot is one test; init runs before every slot, initTestCase once before all of them.
class TestDesktopPictures : public QObject
{
    Q_OBJECT

    // The sets of these tests: a newer one supersedes those still under way.
    SetCounter m_sets;

    // Replaced in init, so the screens and stored settings of one test never reach the next.
    Fakes m_fakes{};

    // The stored record of the wallpapers to give back. Set and restore calls share it, and a
    // complete restore removes originalWallpapers from the fake settings, as the gsettings and
    // XFCE tests check.
    StoredRecord originals() const { return m_fakes.stored->record(Keys::originalWallpapers); }
    QTemporaryDir m_files;
    // Set once in initTestCase; xfceWorkspaces only runs when it is true.
    bool m_busUsesTestFolders = false;
    // Left screen at the origin, 2560×1440 at scale 2. The right screen starts where it ends, at x
    // 2560, so by position HDMI-1 is first and DP-1 second.
    const Screen m_left{QStringLiteral("HDMI-1"), QRect(0, 0, 2560, 1440), 2.0};
    const Screen m_right{QStringLiteral("DP-1"), QRect(2560, 0, 1920, 1080), 1.0};

    // Creates an empty file of that name so the path exists, then returns its file URL.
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
        // Each answer goes into a file named after its type; the script's `cat "%2/$2"` prints it
        // for `-t <type>`.
        for (auto it = answers.cbegin(); it != answers.cend(); ++it) {
            QFile a(answerFolder + u'/' + it.key());
            a.open(QIODevice::WriteOnly);
            a.write(it.value());
        }
        QFile script(bin + u'/' + program);
        script.open(QIODevice::WriteOnly);
        // The script writes each argument on its own line followed by a "--" line, so calls() can
        // split the record back into calls. Only calls whose first argument is -t get an answer.
        script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '%1'\n"
                                    "echo -- >> '%1'\n"
                                    "if [ \"$1\" = -t ]; then cat \"%2/$2\"; fi\n")
                         .arg(record, answerFolder)
                         .toUtf8());
        script.close();
        // The script must be executable for QProcess to start it through the PATH.
        script.setPermissions(script.permissions() | QFile::ExeOwner);
        if (!qEnvironmentVariable("PATH").startsWith(bin))
            qputenv("PATH", (bin + u':' + qEnvironmentVariable("PATH")).toUtf8());
        return record;
    }

    // Reads a record back as one argument list per call, in call order. A record that was never
    // written reads as empty, giving no calls.
    static QList<QStringList> calls(const QString &record)
    {
        QFile f(record);
        f.open(QIODevice::ReadOnly);
        QList<QStringList> list;
        QStringList current;
        // SkipEmptyParts drops the trailing empty line; an empty argument would vanish the same
        // way.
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
    // The gsettings back-end is chosen here, before any gsettings process starts, because each run
    // inherits the variable.
    void initTestCase()
    {
        // gsettings keeps its values in $XDG_CONFIG_HOME/glib-2.0/settings/keyfile instead of dconf.
        qputenv("GSETTINGS_BACKEND", "keyfile");
        // Programs the session bus starts (xfconfd) write into the test's folders, not the user's.
        QDBusMessage update = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("UpdateActivationEnvironment"));
        // The test's home and XDG folders are sent as they are, so services the bus starts later
        // (xfconfd) keep their data there.
        QMap<QString, QString> environment;
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            environment.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
        // The a{ss} map type must be registered with QtDBus before it can be streamed into the
        // message.
        qDBusRegisterMetaType<QMap<QString, QString>>();
        update << QVariant::fromValue(environment);
        // Only a reply, not an error, counts. Without it xfceWorkspaces would write into whatever
        // folders the bus's xfconfd uses, so that test requires this flag.
        m_busUsesTestFolders = QDBusConnection::sessionBus().call(update).type() == QDBusMessage::ReplyMessage;
    }

    void init()
    {
        m_fakes = installFakes();
        // Listed right screen first, so the back-ends have to order screens by their rectangles,
        // not by list position.
        m_fakes.screens->screens = {m_right, m_left};
        // Deleting the keyfile leaves every gsettings key unset, which userSet and the restore
        // checks depend on.
        QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/glib-2.0/settings/keyfile"));
    }

    // Only this session's own facts count, in their order.
    void desktopChoice_data()
    {
        QTest::addColumn<QString>("current");
        // For example "|/usr/share/xsessions/xfce.desktop" leaves XDG_SESSION_DESKTOP empty and
        // sets DESKTOP_SESSION to the session file's path.
        QTest::addColumn<QString>("sessionName"); // XDG_SESSION_DESKTOP, or DESKTOP_SESSION after a "|"
        QTest::addColumn<QStringList>("bus");
        QTest::addColumn<QString>("windowManager");
        QTest::addColumn<QString>("swaySocket");
        QTest::addColumn<Desktop>("expected");
        const QStringList none;
        QTest::newRow("Ubuntu") << "ubuntu:GNOME" << "" << none << "" << "" << Desktop::Gnome;
        QTest::newRow("Budgie") << "Budgie:GNOME" << "" << none << "" << "" << Desktop::Gnome;
        QTest::newRow("Cinnamon") << "X-Cinnamon" << "" << none << "" << "" << Desktop::Cinnamon;
        QTest::newRow("MATE") << "MATE" << "" << none << "" << "" << Desktop::Mate;
        QTest::newRow("Plasma") << "KDE" << "" << none << "" << "" << Desktop::Plasma;
        QTest::newRow("XFCE") << "XFCE" << "" << none << "" << "" << Desktop::Xfce;
        QTest::newRow("sway") << "sway" << "" << none << "" << "" << Desktop::Sway;
        // XDG_CURRENT_DESKTOP lists entries separated by colons: Unity is unknown and skipped, KDE
        // is the first known entry, so the result is Plasma even though GNOME follows.
        QTest::newRow("first known entry wins") << "Unity:KDE:GNOME" << "" << none << "" << "" << Desktop::Plasma;
        // XDG_CURRENT_DESKTOP decides even when another desktop's shell holds a name on the bus.
        QTest::newRow("the variable over the bus") << "XFCE" << "" << QStringList{"org.kde.plasmashell"} << "" << "" << Desktop::Xfce;
        QTest::newRow("session name") << "" << "plasmax11" << none << "" << "" << Desktop::Plasma;
        QTest::newRow("session file") << "" << "|/usr/share/xsessions/xfce.desktop" << none << "" << "" << Desktop::Xfce;
        // openbox is not a known entry, so the session name gnome-xorg decides before the bus is
        // consulted.
        QTest::newRow("session name over the bus") << "openbox" << "gnome-xorg" << QStringList{"org.kde.plasmashell"} << "" << ""
                                                   << Desktop::Gnome;
        // Bus names include the bus itself and unique names like ":1.7"; only org.kde.plasmashell
        // tells the desktop.
        QTest::newRow("Plasma's shell on the bus") << "" << "openbox" << QStringList{"org.freedesktop.DBus", ":1.7", "org.kde.plasmashell"}
                                                   << "KWin" << "" << Desktop::Plasma;
        QTest::newRow("xfdesktop on the bus") << "" << "" << QStringList{"org.xfce.Xfconf", "org.xfce.xfdesktop"} << "Xfwm4" << ""
                                              << Desktop::Xfce;
        // Any XFCE program starts xfconfd; only xfdesktop draws pictures.
        QTest::newRow("xfconfd alone") << "" << "" << QStringList{"org.xfce.Xfconf"} << "Openbox" << "" << Desktop::X11;
        // The window manager alone does not make Plasma without the shell that draws the pictures,
        // so the result falls back to plain X11.
        QTest::newRow("KWin without its shell") << "" << "" << none << "KWin" << "" << Desktop::X11;
        QTest::newRow("Marco") << "" << "" << none << "Metacity (Marco)" << "" << Desktop::Mate;
        QTest::newRow("Muffin") << "" << "" << none << "Mutter (Muffin)" << "" << Desktop::Cinnamon;
        QTest::newRow("GNOME Shell") << "" << "" << none << "GNOME Shell" << "" << Desktop::Gnome;
        // A sway command socket found for this session makes the result Sway, whatever the window
        // manager is called.
        QTest::newRow("sway's socket") << "" << "" << none << "wlroots wm" << "/run/user/1000/sway-ipc.1000.42.sock" << Desktop::Sway;
        QTest::newRow("nothing known") << "i3" << "i3" << QStringList{"org.freedesktop.Notifications"} << "i3" << "" << Desktop::X11;
    }

    void desktopChoice()
    {
        QFETCH(QString, current);
        QFETCH(QString, sessionName);
        QFETCH(QStringList, bus);
        QFETCH(QString, windowManager);
        QFETCH(QString, swaySocket);
        QFETCH(Desktop, expected);
        // The session facts are set by hand here; swayFoundThroughTheWaylandSocket covers reading
        // them from the process.
        DesktopSession session;
        session.currentDesktop = current;
        // The "|" splits the column: "plasmax11" gives sessionDesktop "plasmax11" and an empty
        // desktopSession.
        session.sessionDesktop = sessionName.section(u'|', 0, 0);
        session.desktopSession = sessionName.section(u'|', 1, 1);
        session.busNames = bus;
        session.windowManager = windowManager;
        session.swaySocket = swaySocket;
        QCOMPARE(DesktopPictures::desktopFor(session), expected);
    }

    // sway is found through the Wayland socket of this session: its compositor, a process named
    // sway, makes its command socket beside it; a compositor of another name is no sway.
    void swayFoundThroughTheWaylandSocket_data()
    {
        QTest::addColumn<QString>("compositor");
        QTest::newRow("sway") << "sway";
        QTest::newRow("another compositor") << "weston";
    }

    void swayFoundThroughTheWaylandSocket()
    {
        QFETCH(QString, compositor);
        // The interpreter itself, not a launcher that looks programs up by the name it was called by.
        const QString python = QFileInfo(QStringLiteral("/usr/bin/python3")).canonicalFilePath();
        if (python.isEmpty())
            QSKIP("python3 stands in for the compositor");
        QTemporaryDir runtime;
        // The link is named after the compositor, e.g. <runtime>/sway or <runtime>/weston, so the
        // process takes that name.
        const QString program = runtime.filePath(compositor);
        // The kernel names the process after the link it was started through.
        QVERIFY(QFile::link(python, program));
        // Listens on the Wayland socket and makes sway's command socket, named after its process.
        const QString listen = QStringLiteral(
            "import os, socket, sys, time\n"
            "d = sys.argv[1]\n"
            "w = socket.socket(socket.AF_UNIX); w.bind(d + '/wayland-test'); w.listen(4)\n"
            "i = socket.socket(socket.AF_UNIX); i.bind('%s/sway-ipc.%d.%d.sock' % (d, os.getuid(), os.getpid()))\n"
            "open(d + '/ready', 'w').close()\n"
            "time.sleep(60)\n");
        QProcess standIn;
        // The script reads the runtime folder from sys.argv[1], the argument after the script
        // text.
        standIn.start(program, {QStringLiteral("-c"), listen, runtime.path()});
        const auto stop = qScopeGuard([&standIn] { standIn.kill(); standIn.waitForFinished(); });
        QTRY_VERIFY2(QFile::exists(runtime.filePath(QStringLiteral("ready"))), standIn.readAllStandardError().constData());

        const QByteArray savedSocket = qgetenv("SWAYSOCK");
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        // SWAYSOCK is cleared so the socket can only be found through the Wayland socket in
        // XDG_RUNTIME_DIR/WAYLAND_DISPLAY, here <runtime>/wayland-test.
        qunsetenv("SWAYSOCK");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        qputenv("WAYLAND_DISPLAY", "wayland-test");
        const DesktopSession session = DesktopSession::ofThisProcess();
        // The environment is put back right after ofThisProcess, before the comparison below can
        // end the test.
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        qunsetenv("WAYLAND_DISPLAY");
        if (!savedSocket.isEmpty())
            qputenv("SWAYSOCK", savedSocket);
        const QString expected = compositor == u"sway"
            ? runtime.filePath(QStringLiteral("sway-ipc.%1.%2.sock").arg(::getuid()).arg(standIn.processId()))
            : QString();
        QCOMPARE(session.swaySocket, expected);
    }

    void programsGetTheirArgumentsAsGiven()
    {
        // No shell takes part: "a b" stays one argument and "$(id); x" comes back literally rather
        // than being run.
        const ProgramResult echoed = finish(Programs::run(QStringLiteral("printf"), {QStringLiteral("%s|"), QStringLiteral("a b"), QStringLiteral("$(id); x")}));
        QVERIFY(echoed.succeeded());
        QCOMPARE(echoed.output, QByteArray("a b|$(id); x|"));
        // A program that cannot be found reports started as false instead of throwing.
        QVERIFY(!finish(Programs::run(QStringLiteral("no-such-program-here"), {})).started);
        // With a 200 ms limit, `sleep 30` has started but reports finished as false when the limit
        // ends it.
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
        // The literal we build must parse back to the very same text.
        QCOMPARE(GSettingsDesktopPictures::parseStringLiteral(GSettingsDesktopPictures::stringLiteral(text)), std::optional(text));
        // gsettings reads our literal as the same text.
        const ProgramResult checked = finish(Programs::run(QStringLiteral("gsettings"),
            {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.background"), QStringLiteral("picture-uri"), GSettingsDesktopPictures::stringLiteral(text)}));
        // Writing through the real gsettings proves it accepts our literal; if gsettings cannot
        // start, the test cannot go on.
        PELMORA_REQUIRE_TOOL(checked.started, "gsettings (libglib2.0-bin)");
        // gsettings prints the value in its own quoting, which may differ from ours, and that form
        // must parse to the same text too.
        QCOMPARE(GSettingsDesktopPictures::parseStringLiteral(gsettingsValue(QStringLiteral("org.gnome.desktop.background"), QStringLiteral("picture-uri"))),
                 std::optional(text));
    }

    void gvariantStringForms()
    {
        // Double quotes are accepted as well, which lets a single quote stand unescaped inside.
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

    // The user's picture, written with a literal space as older tools write it, in "scaled"; on
    // GNOME the dark style's picture never set. A set and a turn-off give exactly that back.
    void gsettingsDesktops()
    {
        QFETCH(GSettingsDesktopPictures::Keys, keys);
        const ProgramResult schemas = gsettings({QStringLiteral("list-schemas")});
        // list-schemas prints one schema per line; when the desktop's schema is not installed, the
        // test cannot run.
        PELMORA_REQUIRE_TOOL(schemas.succeeded() && schemas.output.split('\n').contains(keys.schema.toUtf8()),
                             QStringLiteral("the settings schema ") + keys.schema);
        Platform::setDesktopPictures(std::make_unique<GSettingsDesktopPictures>(keys));
        const QString options = QStringLiteral("picture-options");
        // Keys whose picture is a plain path get a path; the others get a file URI with a literal
        // space instead of %20, as older tools write it.
        const QString own = keys.pictureIsPath ? QStringLiteral("/home/user/my pictures/day.jpg")
                                               : QStringLiteral("file:///home/user/my pictures/day.jpg");
        QVERIFY(gsettings({QStringLiteral("set"), keys.schema, keys.picture, GSettingsDesktopPictures::stringLiteral(own)}).succeeded());
        QVERIFY(gsettings({QStringLiteral("set"), keys.schema, options, QStringLiteral("'scaled'")}).succeeded());

        const DesktopState state = finish(Platform::desktopPictures().state(m_left));
        // Both spellings must be read as the same local file URL.
        QCOMPARE(state.value(keys.picture).picture, std::optional(QUrl::fromLocalFile(QStringLiteral("/home/user/my pictures/day.jpg"))));
        // The saved settings keep the raw values, with no GVariant quotes, so restoring can write
        // them back exactly.
        QCOMPARE(state.value(keys.picture).settings, (QJsonObject{{keys.picture, own}, {options, QStringLiteral("scaled")}}));
        if (!keys.darkPicture.isEmpty())
            QCOMPARE(state.value(keys.darkPicture).settings.value(keys.darkPicture), QJsonValue(QJsonValue::Null));

        const QList<Screen> screens = m_fakes.screens->screens;
        // Both screens get image 7, so one picture covers them, shown with 'zoom'.
        QVERIFY(finish(WallpaperFiles::setScreenImages(m_sets.newSet(), screens, {{7, solid()}, {7, solid()}}, originals())));
        QVERIFY(gsettingsValue(keys.schema, keys.picture).contains(QStringLiteral("/Pelmora/Wallpaper/pelmora-7-")));
        QCOMPARE(gsettingsValue(keys.schema, options), QStringLiteral("'zoom'"));
        if (!keys.darkPicture.isEmpty())
            QCOMPARE(gsettingsValue(keys.schema, keys.darkPicture), gsettingsValue(keys.schema, keys.picture));
        QVERIFY(finish(WallpaperFiles::ourWallpaperShowing()));
        // Different images (7 and 8) are joined into one spanned file shown with 'spanned'.
        QVERIFY(finish(WallpaperFiles::setScreenImages(m_sets.newSet(), screens, {{7, solid()}, {8, solid()}}, originals())));
        QVERIFY(gsettingsValue(keys.schema, keys.picture).endsWith(QStringLiteral("-spanned.jpg'")));
        QCOMPARE(gsettingsValue(keys.schema, options), QStringLiteral("'spanned'"));

        finish(WallpaperFiles::restoreOriginalWallpapers(originals()));
        // The picture comes back as the same literal the user had, literal space included.
        QCOMPARE(gsettingsValue(keys.schema, keys.picture), GSettingsDesktopPictures::stringLiteral(own));
        QCOMPARE(gsettingsValue(keys.schema, options), QStringLiteral("'scaled'"));
        if (!keys.darkPicture.isEmpty())
            QVERIFY(!userSet(keys.schema, keys.darkPicture));
        QVERIFY(!m_fakes.settings->contains(QStringLiteral("originalWallpapers")));
    }

    // Each style's own picture comes back; the placing, never set, is reset rather than written.
    void gnomeBothStylesAndUnsetOptions()
    {
        const QString schema = QStringLiteral("org.gnome.desktop.background");
        const QString day = QStringLiteral("'file:///home/user/day.jpg'");
        const QString night = QStringLiteral("'file:///home/user/night%20sky.jpg'");
        PELMORA_REQUIRE_TOOL(gsettings({QStringLiteral("set"), schema, QStringLiteral("picture-uri"), day}).succeeded(),
                             "GNOME's settings schema (gsettings-desktop-schemas)");
        gsettings({QStringLiteral("set"), schema, QStringLiteral("picture-uri-dark"), night});
        Platform::setDesktopPictures(DesktopPictures::create(Desktop::Gnome));

        QVERIFY(finish(WallpaperFiles::setScreenImages(m_sets.newSet(), m_fakes.screens->screens, {{7, solid()}}, originals())));
        // Setting our picture writes picture-options into the keyfile even though the user never
        // set it.
        QVERIFY(userSet(schema, QStringLiteral("picture-options")));
        finish(WallpaperFiles::restoreOriginalWallpapers(originals()));
        QCOMPARE(gsettingsValue(schema, QStringLiteral("picture-uri")), day);
        QCOMPARE(gsettingsValue(schema, QStringLiteral("picture-uri-dark")), night);
        // Because the saved state had picture-options unset, restoring resets it out of the
        // keyfile instead of writing a default.
        QVERIFY(!userSet(schema, QStringLiteral("picture-options")));

        // The user picks a light picture by hand while ours shows: it stays, the dark one goes back.
        QVERIFY(finish(WallpaperFiles::setScreenImages(m_sets.newSet(), m_fakes.screens->screens, {{8, solid()}}, originals())));
        // A change by hand while our picture shows; restoring must not overwrite it.
        gsettings({QStringLiteral("set"), schema, QStringLiteral("picture-uri"), QStringLiteral("'file:///home/user/by-hand.jpg'")});
        finish(WallpaperFiles::restoreOriginalWallpapers(originals()));
        QCOMPARE(gsettingsValue(schema, QStringLiteral("picture-uri")), QStringLiteral("'file:///home/user/by-hand.jpg'"));
        // The dark picture was still ours, so it goes back to the user's night picture.
        QCOMPARE(gsettingsValue(schema, QStringLiteral("picture-uri-dark")), night);
    }

    // Three workspaces with a picture each on HDMI-1, nothing set on DP-1; the user changes one
    // workspace by hand while ours shows.
    void xfceWorkspaces()
    {
        // Without the activation environment from initTestCase, xfconfd could write the user's
        // real XFCE settings.
        PELMORA_REQUIRE_TOOL(m_busUsesTestFolders, "a private session bus that starts xfconfd in the test's folders (dbus-run-session)");
        const ProgramResult probe = xfconf({QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-l")});
        PELMORA_REQUIRE_TOOL(probe.succeeded(), "a working xfconf-query (xfconf, libxfconf-0-3)");
        Platform::setDesktopPictures(std::make_unique<XfceDesktopPictures>());
        // With single-workspace mode off, each workspace keeps its own picture, so the state has
        // one entry per workspace.
        xfconfSet(QStringLiteral("xfce4-desktop"), QStringLiteral("/backdrop/single-workspace-mode"), QStringLiteral("bool"), QStringLiteral("false"));
        // The workspace count lives in the xfwm4 channel; three gives state keys workspace0 to
        // workspace2, even for workspaces with nothing set.
        xfconfSet(QStringLiteral("xfwm4"), QStringLiteral("/general/workspace_count"), QStringLiteral("int"), QStringLiteral("3"));
        xfconfSet(QStringLiteral("xfce4-desktop"), xfceProperty("HDMI-1", 0, "last-image"), QStringLiteral("string"), QStringLiteral("/home/user/my pictures/a.jpg"));
        xfconfSet(QStringLiteral("xfce4-desktop"), xfceProperty("HDMI-1", 0, "image-style"), QStringLiteral("int"), QStringLiteral("1"));
        xfconfSet(QStringLiteral("xfce4-desktop"), xfceProperty("HDMI-1", 1, "last-image"), QStringLiteral("string"), QStringLiteral("/home/user/b.jpg"));

        const DesktopState state = finish(Platform::desktopPictures().state(m_left));
        QCOMPARE(state.keys(), (QStringList{"workspace0", "workspace1", "workspace2"}));
        QCOMPARE(state.value(QStringLiteral("workspace0")).picture, std::optional(QUrl::fromLocalFile(QStringLiteral("/home/user/my pictures/a.jpg"))));
        // A property that is not there shows as null, as image-style does on workspace 1.
        QCOMPARE(state.value(QStringLiteral("workspace1")).settings, (QJsonObject{{"last-image", "/home/user/b.jpg"}, {"image-style", QJsonValue::Null}}));

        QVERIFY(finish(WallpaperFiles::setScreenImages(m_sets.newSet(), m_fakes.screens->screens, {{7, solid()}}, originals())));
        for (const char *monitor : {"HDMI-1", "DP-1"}) {
            for (int workspace = 0; workspace < 3; ++workspace) {
                // Our set reaches all six monitor/workspace pairs, DP-1 included, though DP-1 had
                // no properties before.
                QVERIFY(xfconfValue(xfceProperty(monitor, workspace, "last-image"))->contains(QStringLiteral("/Pelmora/Wallpaper/pelmora-7-")));
                QCOMPARE(xfconfValue(xfceProperty(monitor, workspace, "image-style")), std::optional(QStringLiteral("5")));
            }
        }
        // A change by hand on workspace 1 while our picture shows.
        xfconfSet(QStringLiteral("xfce4-desktop"), xfceProperty("HDMI-1", 1, "last-image"), QStringLiteral("string"), QStringLiteral("/home/user/by hand.jpg"));

        finish(WallpaperFiles::restoreOriginalWallpapers(originals()));
        QCOMPARE(xfconfValue(xfceProperty("HDMI-1", 0, "last-image")), std::optional(QStringLiteral("/home/user/my pictures/a.jpg")));
        QCOMPARE(xfconfValue(xfceProperty("HDMI-1", 0, "image-style")), std::optional(QStringLiteral("1")));
        // The workspace changed by hand keeps the user's picture; workspace 0 gets its saved
        // values back.
        QCOMPARE(xfconfValue(xfceProperty("HDMI-1", 1, "last-image")), std::optional(QStringLiteral("/home/user/by hand.jpg")));
        for (const char *key : {"last-image", "image-style"}) {
            // Properties that did not exist before are removed again rather than left holding our
            // values.
            QCOMPARE(xfconfValue(xfceProperty("HDMI-1", 2, key)), std::nullopt);
            for (int workspace = 0; workspace < 3; ++workspace)
                QCOMPARE(xfconfValue(xfceProperty("DP-1", workspace, key)), std::nullopt);
        }
        QVERIFY(!m_fakes.settings->contains(QStringLiteral("originalWallpapers")));
    }

    void plasmaScripts()
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("plasma-stand-in"));
        PELMORA_REQUIRE_TOOL(bus.isConnected(), "a session bus (dbus-run-session)");
        PlasmaStandIn shell;
        QVERIFY(bus.registerObject(QStringLiteral("/PlasmaShell"), &shell, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(QStringLiteral("org.kde.plasmashell")));
        PlasmaDesktopPictures desktop;

        // The quote and space in the path end up percent-encoded in the URL the script writes.
        finish(desktop.setPicture(m_right, QUrl::fromLocalFile(QStringLiteral("/tmp/a \"b\".jpg"))));
        QCOMPARE(shell.scripts.size(), 1);
        const QString set = shell.scripts.last();
        // DP-1 is the second screen from the left of two.
        QVERIFY(set.contains(QStringLiteral("if (ids.length != 2)")));
        // Ordered by position, DP-1 at x 2560 is the second screen, index 1.
        QVERIFY(set.contains(QStringLiteral("var d = desktopForScreen(ids[1]);")));
        QVERIFY(set.contains(QStringLiteral("d.wallpaperPlugin = \"org.kde.image\";")));
        QVERIFY(set.contains(QStringLiteral("d.writeConfig(\"Image\", \"file:///tmp/a%20%22b%22.jpg\");")));
        // FillMode 2 is what our pictures are written with.
        QVERIFY(set.contains(QStringLiteral("d.writeConfig(\"FillMode\", 2);")));

        // A plain colour shows no picture; the image wallpaper's settings are kept all the same.
        shell.answer = QString::fromUtf8(QJsonDocument(QJsonObject{{"wallpaperPlugin", "org.kde.color"}, {"Image", "file:///home/user/sea.jpg"}, {"FillMode", QJsonValue::Null}}).toJson());
        DesktopState state = finish(desktop.state(m_left));
        QVERIFY(shell.scripts.last().contains(QStringLiteral("var d = desktopForScreen(ids[0]);")));
        // With the colour plugin, no picture is reported even though an Image setting exists.
        QCOMPARE(state.value(QStringLiteral("wallpaper")).picture, std::nullopt);
        QCOMPARE(state.value(QStringLiteral("wallpaper")).settings,
                 (QJsonObject{{"wallpaperPlugin", "org.kde.color"}, {"Image", "file:///home/user/sea.jpg"}, {"FillMode", QJsonValue::Null}}));
        // A plain path as Image, with FillMode as a string.
        shell.answer = QString::fromUtf8(QJsonDocument(QJsonObject{{"wallpaperPlugin", "org.kde.image"}, {"Image", "/home/user/sea.jpg"}, {"FillMode", "1"}}).toJson());
        state = finish(desktop.state(m_left));
        // A plain path is taken as a local file.
        QCOMPARE(state.value(QStringLiteral("wallpaper")).picture, std::optional(QUrl::fromLocalFile(QStringLiteral("/home/user/sea.jpg"))));

        finish(desktop.restore(m_left, {{QStringLiteral("wallpaper"), state.value(QStringLiteral("wallpaper")).settings}}));
        // Restoring writes the saved Image as it was and FillMode as the number 1, not the string
        // "1".
        QVERIFY(shell.scripts.last().contains(QStringLiteral("d.writeConfig(\"Image\", \"/home/user/sea.jpg\");\nd.writeConfig(\"FillMode\", 1);")));
        // Empty saved settings still switch to the image plugin, with an empty Image and FillMode
        // 2.
        finish(desktop.restore(m_left, {{QStringLiteral("wallpaper"), QJsonObject()}}));
        QVERIFY(shell.scripts.last().contains(QStringLiteral("d.wallpaperPlugin = \"org.kde.image\";")));
        QVERIFY(shell.scripts.last().contains(QStringLiteral("d.writeConfig(\"Image\", \"\");\nd.writeConfig(\"FillMode\", 2);")));

        shell.fail = true;
        // A D-Bus error from the shell becomes DesktopError, for setting and for reading alike.
        QVERIFY_THROWS_EXCEPTION(DesktopError, finish(desktop.setPicture(m_left, QUrl::fromLocalFile(QStringLiteral("/tmp/x.jpg")))));
        QVERIFY_THROWS_EXCEPTION(DesktopError, finish(desktop.state(m_left)));

        // Several screens: one script, a desktop each.
        shell.fail = false;
        finish(desktop.setPictures({{m_left, QUrl::fromLocalFile(QStringLiteral("/tmp/l.jpg"))}, {m_right, QUrl::fromLocalFile(QStringLiteral("/tmp/r.jpg"))}}));
        // The seven earlier calls, two of them failing, plus this one set.
        QCOMPARE(shell.scripts.size(), 8);
        // The script begins with the left screen (ids[0]), whatever order the pairs are passed in.
        QVERIFY(shell.scripts.last().contains(QStringLiteral("var d = desktopForScreen(ids[0]);\nd.wallpaperPlugin = \"org.kde.image\";")));
        QVERIFY(shell.scripts.last().contains(QStringLiteral("d.writeConfig(\"Image\", \"file:///tmp/r.jpg\");")));
        // One script holds a desktopForScreen block for each of the two screens.
        QCOMPARE(shell.scripts.last().count(QStringLiteral("desktopForScreen")), 2);
        finish(desktop.restoreScreens({{m_left, {{QStringLiteral("wallpaper"), QJsonObject()}}}, {m_right, {{QStringLiteral("wallpaper"), QJsonObject()}}}}));
        QCOMPARE(shell.scripts.size(), 9);
        QCOMPARE(shell.scripts.last().count(QStringLiteral("desktopForScreen")), 2);

        // With no shell on the bus, the call fails with DesktopError as well.
        bus.unregisterService(QStringLiteral("org.kde.plasmashell"));
        QVERIFY_THROWS_EXCEPTION(DesktopError, finish(desktop.setPicture(m_left, QUrl::fromLocalFile(QStringLiteral("/tmp/x.jpg")))));
    }

    void javascriptStrings()
    {
        // Quotes, backslashes and newlines are escaped; "</script>" passes unchanged.
        QCOMPARE(PlasmaDesktopPictures::stringLiteral(QStringLiteral("a\"b\\c\n</script>")), QStringLiteral("\"a\\\"b\\\\c\\n</script>\""));
    }

    void swayCommands()
    {
        // sway's outputs are DP-3 (right) and DP-4 (left), the X server's names are not sway's.
        const QString record = standIn(QStringLiteral("swaymsg"), {{QStringLiteral("get_config"), swayConfig}, {QStringLiteral("get_outputs"), swayOutputs}});
        SwayDesktopPictures desktop;
        // readsBack is false for sway; the picture is not read back from it.
        QVERIFY(!desktop.readsBack());
        const QUrl mine = file(QStringLiteral("sway picture.jpg"));
        // Sets DP-3: one get_outputs to map the screen, then one command with the path quoted and
        // fill.
        finish(desktop.setPicture(m_right, mine));
        const QMap<QString, QJsonObject> output{{QStringLiteral("output"), QJsonObject()}};
        // Restoring DP-3 reads the config and sends its own background line, "/home/user/my
        // pics/x.png" center, as one argument.
        finish(desktop.restore(m_right, output));
        // DP-4 has no line of its own, so the "output *" line's background is used.
        finish(desktop.restore(m_left, output));
        // A file name holding "$(" is refused before any swaymsg call, which is why the record
        // ends with the restore above.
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
        // Both outputs in one message.
        QFile::remove(record);
        const QUrl other = file(QStringLiteral("other.jpg"));
        // Both screens go into one swaymsg call, with ";" between the two output commands.
        finish(desktop.setPictures({{m_right, mine}, {m_left, other}}));
        // Restoring both screens takes a single get_outputs, a single get_config and one combined
        // command.
        finish(desktop.restoreScreens({{m_right, output}, {m_left, output}}));
        QCOMPARE(calls(record), (QList<QStringList>{
                                    {"-t", "get_outputs"},
                                    {"output", "DP-3", "bg", u'"' + mine.toLocalFile() + u'"', "fill", ";", "output", "DP-4", "bg", u'"' + other.toLocalFile() + u'"', "fill"},
                                    {"-t", "get_outputs"},
                                    {"-t", "get_config"},
                                    {"output", "DP-3", "bg", "\"/home/user/my pics/x.png\" center", ";", "output", "DP-4", "bg", "/usr/share/backgrounds/sway/blue.png fill"},
                                }));
        // An output of the same name wins; without a match by count, the screen's own name.
        const QList<Screen> screens{m_right, m_left};
        // An active output named like the screen wins, however the outputs are placed.
        QCOMPARE(SwayDesktopPictures::outputName(m_right, screens, R"([{"name":"DP-1","active":true,"rect":{"x":0,"y":0,"width":10,"height":10}},{"name":"X","active":true,"rect":{"x":10,"y":0,"width":10,"height":10}}])"),
                 QStringLiteral("DP-1"));
        // With no outputs to match, the screen's own name is used.
        QCOMPARE(SwayDesktopPictures::outputName(m_right, screens, "[]"), QStringLiteral("DP-1"));
        // A rectangle past the end of the coordinates, or an empty one, is no output's.
        for (const char *rect : {R"({"x":2147483647,"y":0,"width":2,"height":10})", R"({"x":-2147483648,"y":-2147483648,"width":0,"height":0})"}) {
            const QByteArray outputs = QByteArray(R"([{"name":"A","active":true,"rect":)") + rect
                + R"(},{"name":"B","active":true,"rect":{"x":0,"y":0,"width":10,"height":10}}])";
            QCOMPARE(SwayDesktopPictures::outputName(m_right, screens, outputs), QStringLiteral("DP-1"));
        }
    }

    // A real sway, headless with two outputs, whose configuration gives one a picture by a path
    // with a space after other options and the other a colour: after a set of ours, turning off
    // gives both back as the configuration has them (swaybg is started with what sway holds).
    void swayGivesBackItsConfiguredBackgrounds()
    {
        // Needs the real sway and swaybg; it skips without them.
        if (QStandardPaths::findExecutable(QStringLiteral("sway")).isEmpty() || QStandardPaths::findExecutable(QStringLiteral("swaybg")).isEmpty())
            QSKIP("sway and swaybg are not installed");
        // sway refuses to run as root: there it runs as nobody, and root reaches its socket all the same.
        QStringList command;
        if (::getuid() == 0) {
            if (QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty())
                QSKIP("sway does not run as root, and runuser is missing");
            // runuser runs sway as nobody; the command line is built up front and the program
            // taken off it below.
            command << QStringLiteral("runuser") << QStringLiteral("-u") << QStringLiteral("nobody") << QStringLiteral("--");
        }
        // Earlier tests leave a stand-in swaymsg first on the PATH: this one talks to the real sway.
        QFile::remove(m_files.filePath(QStringLiteral("bin/swaymsg")));
        // A folder of its own under the temp path serves as XDG_RUNTIME_DIR, where sway makes its
        // socket.
        QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/sway-XXXXXX"));
        const QString picture = runtime.filePath(QStringLiteral("my pictures/sea.png"));
        QDir().mkpath(QFileInfo(picture).path());
        QVERIFY(solid().save(picture));
        QFile config(runtime.filePath(QStringLiteral("config")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        // HEADLESS-1 gets a picture whose quoted path has a space, placed after other options;
        // HEADLESS-2 gets a plain colour.
        config.write(QStringLiteral("output HEADLESS-1 resolution 1280x720 position 0 0 bg \"%1\" fill\n"
                                    "output HEADLESS-2 bg #0080ff solid_color\n").arg(picture).toUtf8());
        config.close();
        if (::getuid() == 0)
            QCOMPARE(QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("nobody"), runtime.path()}), 0);
        // Headless back-end with two outputs, no input devices and software rendering, so sway
        // runs without a display or GPU.
        command << QStringLiteral("env") << u"XDG_RUNTIME_DIR="_s + runtime.path() << QStringLiteral("WLR_BACKENDS=headless")
                << QStringLiteral("WLR_HEADLESS_OUTPUTS=2") << QStringLiteral("WLR_LIBINPUT_NO_DEVICES=1") << QStringLiteral("WLR_RENDERER=pixman")
                << QStringLiteral("sway") << QStringLiteral("-c") << config.fileName();
        QProcess sway;
        sway.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The first word is the program (runuser or env); the rest become its arguments.
        sway.start(command.takeFirst(), command);
        // Ask sway to stop, kill it after five seconds, then reap it, on every way out of the
        // test.
        const auto stop = qScopeGuard([&sway] {
            sway.terminate();
            if (!sway.waitForFinished(5000))
                sway.kill();
            sway.waitForFinished();
        });
        const auto socket = [&runtime] {
            // QDir::System is needed to list socket files; the first match is sway's socket.
            return QDir(runtime.path()).entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System).value(0);
        };
        QTRY_VERIFY_WITH_TIMEOUT(!socket().isEmpty(), 10000);
        // What sway last started swaybg with.
        const auto swaybg = [] {
            QProcess ps;
            // Prints the full command line of the running swaybg, which shows what sway handed it.
            ps.start(QStringLiteral("ps"), {QStringLiteral("-o"), QStringLiteral("args="), QStringLiteral("-C"), QStringLiteral("swaybg")});
            ps.waitForFinished();
            return QString::fromUtf8(ps.readAllStandardOutput()).trimmed();
        };
        // The startup config as swaybg receives it: the picture with fill on HEADLESS-1 and the
        // colour on HEADLESS-2.
        const QString configured = u"swaybg -o HEADLESS-1 -i "_s + picture + u" -m fill -o HEADLESS-2 -c #0080ff"_s;
        QTRY_COMPARE_WITH_TIMEOUT(swaybg(), configured, 20000);

        // sway's outputs by place: HEADLESS-1 on the left, HEADLESS-2 on the right.
        SwayDesktopPictures desktop(runtime.filePath(socket()));
        const QUrl left = QUrl::fromLocalFile(runtime.filePath(QStringLiteral("left one.png")));
        const QUrl right = QUrl::fromLocalFile(runtime.filePath(QStringLiteral("right.png")));
        QVERIFY(solid().save(left.toLocalFile()) && solid().save(right.toLocalFile()));
        // Ordered by position, m_left maps to HEADLESS-1 and m_right to HEADLESS-2.
        finish(desktop.setPictures({{m_left, left}, {m_right, right}}));
        QTRY_COMPARE_WITH_TIMEOUT(swaybg(), u"swaybg -o HEADLESS-1 -i "_s + left.toLocalFile() + u" -m fill -o HEADLESS-2 -i "_s + right.toLocalFile() + u" -m fill"_s, 20000);
        const QMap<QString, QJsonObject> output{{QStringLiteral("output"), QJsonObject()}};
        // Restoring both screens must bring swaybg back to exactly the configured command line.
        finish(desktop.restoreScreens({{m_left, output}, {m_right, output}}));
        QTRY_COMPARE_WITH_TIMEOUT(swaybg(), configured, 20000);
    }

    void swayConfiguredBackgrounds_data()
    {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("expected"); // empty: none
        QTest::newRow("none") << "output HDMI-1 mode 1920x1080\n" << "";
        QTest::newRow("right after the name") << "output HDMI-1 bg /a.png fill\n" << "/a.png fill";
        QTest::newRow("after other options, quoted with spaces")
            << "output HDMI-1 resolution 1920x1080 position 0,0 bg \"/home/u/my pics/a.png\" fill\n" << "\"/home/u/my pics/a.png\" fill";
        QTest::newRow("a colour") << "output HDMI-1 bg #0080ff solid_color\n" << "#0080ff solid_color";
        // A colour after the picture's mode is part of the background; options after it, such as
        // scale 2, are not.
        QTest::newRow("a fallback colour, then more options") << "output HDMI-1 background /a.png fit #102030 scale 2\n" << "/a.png fit #102030";
        // Inside an output block the bg line counts; DP-2's line is another output's.
        QTest::newRow("block") << "output HDMI-1 {\n    mode 1920x1080\n    bg '/b c.png' center\n}\noutput DP-2 bg /d.png fill\n" << "'/b c.png' center";
        // A line for the output itself beats "output *", whichever comes first.
        QTest::newRow("the output's own over all") << "output HDMI-1 bg /own.png fill\noutput * bg /all.png fill\n" << "/own.png fill";
        QTest::newRow("all outputs") << "output * bg /all.png fill\noutput DP-2 bg /d.png fill\n" << "/all.png fill";
        // The last matching line wins, and a quoted output name matches too.
        QTest::newRow("last wins") << "output HDMI-1 bg /first.png fill\noutput \"HDMI-1\" bg /last.png fill\n" << "/last.png fill";
        // A commented-out line gives no background.
        QTest::newRow("a comment") << "# output HDMI-1 bg /no.png fill\n" << "";
        // A line chained with ";" to another command gives no background.
        QTest::newRow("another command after it") << "output HDMI-1 bg /a.png fill; exec x\n" << "";
    }

    void swayConfiguredBackgrounds()
    {
        QFETCH(QString, config);
        QFETCH(QString, expected);
        // An empty expected value stands for no background found.
        QCOMPARE(SwayDesktopPictures::configuredBackground(config, QStringLiteral("HDMI-1")),
                 expected.isEmpty() ? std::nullopt : std::optional(expected));
    }

    // The desktop's own settings: a program where the desktop has one, the shell's dialog on
    // Plasma (Plasma 5 has no settings module for the wallpaper), nothing elsewhere.
    void backgroundSettingsCommand_data()
    {
        QTest::addColumn<Desktop>("desktop");
        QTest::addColumn<QStringList>("command"); // empty: none
        QTest::newRow("GNOME") << Desktop::Gnome << QStringList{"gnome-control-center", "background"};
        QTest::newRow("Cinnamon") << Desktop::Cinnamon << QStringList{"cinnamon-settings", "backgrounds"};
        QTest::newRow("MATE") << Desktop::Mate << QStringList{"mate-appearance-properties", "--show-page=background"};
        QTest::newRow("XFCE") << Desktop::Xfce << QStringList{"xfdesktop-settings"};
        // sway and plain X11 have no settings program to open.
        QTest::newRow("sway") << Desktop::Sway << QStringList();
        QTest::newRow("plain X11") << Desktop::X11 << QStringList();
    }

    void backgroundSettingsCommand()
    {
        QFETCH(Desktop, desktop);
        QFETCH(QStringList, command);
        const std::optional<BackgroundSettings::Command> chosen = BackgroundSettings::commandFor(desktop);
        QCOMPARE(chosen.has_value(), !command.isEmpty());
        if (chosen)
            QCOMPARE(QStringList{chosen->program} + chosen->arguments, command);
    }

    // On Plasma the shell opens its desktop dialog when it runs; without it there is nothing to open.
    void backgroundSettingsOnPlasma()
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("plasma-settings-stand-in"));
        if (!bus.isConnected())
            QSKIP("no session bus");
        const QByteArray saved = qgetenv("XDG_CURRENT_DESKTOP");
        // Pretend to be Plasma, restoring the variable when the test ends.
        qputenv("XDG_CURRENT_DESKTOP", "KDE");
        const auto restore = qScopeGuard([&saved] { qputenv("XDG_CURRENT_DESKTOP", saved); });
        // On Plasma without the shell on the bus there is nothing to open.
        QVERIFY(!BackgroundSettings::forThisSession());

        PlasmaStandIn shell;
        QVERIFY(bus.registerObject(QStringLiteral("/PlasmaShell"), &shell, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(QStringLiteral("org.kde.plasmashell")));
        const auto unregister = qScopeGuard([&bus] { bus.unregisterService(QStringLiteral("org.kde.plasmashell")); });
        const std::optional<BackgroundSettings::Command> command = BackgroundSettings::forThisSession();
        QVERIFY(command);
        // An empty program means the dialog is opened through the shell instead of by starting a
        // program.
        QVERIFY(command->program.isEmpty());
        BackgroundSettings::open(*command);
        // Polls until the shell receives the script, since the call may not have arrived yet when
        // open returns.
        QTRY_COMPARE(shell.scripts.size(), 1);
        QVERIFY(shell.scripts.last().contains(QStringLiteral("showConfigurationInterface()")));
    }

    void fehbgAndMonitorLists()
    {
        // Older feh quotes a quote as '\'', newer as '"'"'.
        QCOMPARE(X11DesktopPictures::fehbgArguments(QStringLiteral("#!/bin/sh\nfeh --no-fehbg --bg-fill '/a/one.jpg' '/b/it'\\''s two.png' \n")),
                 (QStringList{"--no-fehbg", "--bg-fill", "/a/one.jpg", "/b/it's two.png"}));
        // '"'"' gives a quote as well, a full path to feh is accepted, and $x inside single quotes
        // stays literal.
        QCOMPARE(X11DesktopPictures::fehbgArguments(QStringLiteral("#!/bin/sh\n/usr/bin/feh --no-fehbg --bg-fill '/b/it'\"'\"'s.png' '/c/$x.png'\n")),
                 (QStringList{"--no-fehbg", "--bg-fill", "/b/it's.png", "/c/$x.png"}));
        // A script with no feh line gives nothing.
        QCOMPARE(X11DesktopPictures::fehbgArguments(QStringLiteral("#!/bin/sh\n")), std::nullopt);
        // feh gives its files out in turn; an option's value is no file; without Xinerama the first covers all.
        const QStringList centred{"--no-fehbg", "--bg-center", "--image-bg", "black", "/a.jpg", "/b.jpg"};
        // Three monitors with two files cycle a, b, a; "black" is the value of --image-bg, not a
        // file.
        QCOMPARE(X11DesktopPictures::filesPerMonitor(centred, 3), (QStringList{"/a.jpg", "/b.jpg", "/a.jpg"}));
        // With --no-xinerama, the first file goes to every monitor.
        QCOMPARE(X11DesktopPictures::filesPerMonitor(centred + QStringList{"--no-xinerama"}, 2), (QStringList{"/a.jpg", "/a.jpg"}));
        // With no files, each monitor gets an empty string.
        QCOMPARE(X11DesktopPictures::filesPerMonitor({"--bg-fill"}, 2), (QStringList{"", ""}));
        // Only connected outputs, in xrandr's order; the mode line and disconnected DP-2 are
        // skipped.
        QCOMPARE(X11DesktopPictures::connectedOutputs(QStringLiteral("Screen 0: minimum 8 x 8\nHDMI-1 connected primary 1920x1080+0+0 (normal) 527mm x 296mm\n   1920x1080 60.00*+\nDP-2 disconnected (normal)\nDP-1 connected 2560x1440+1920+0\n")),
                 (QStringList{"HDMI-1", "DP-1"}));
        // The names at the end of each monitor line, in listed order.
        QCOMPARE(X11DesktopPictures::listedMonitors(QStringLiteral("Monitors: 2\n 0: +*DP-1 1920/527x1080/296+0+0  DP-1\n 1: +HDMI-1 2560/597x1440/336+1920+0  HDMI-1\n")),
                 (QStringList{"DP-1", "HDMI-1"}));
    }
};

// Runs the test object's slots under a QGuiApplication.
PELMORA_TEST_MAIN(QGuiApplication, TestDesktopPictures)
#include "tst_DesktopPictures.moc"
