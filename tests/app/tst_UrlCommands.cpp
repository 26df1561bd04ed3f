/*
 * Tests how pelmora-mac URLs become application commands: `UrlCommands::command` picks out the
 * host as the command, while `handle` and `handleAll` trigger the matching `WindowActions` action
 * and, for some commands, call the desktop layer. Each test builds a `Commands` over one shared
 * `UiFixture`, records every action it triggers by object name, and reads the layer calls from
 * `RecordingDesktopLayer`. `cleanup` removes the installed layer after each test, so every
 * `Commands` installs its own.
 */
#include "RecordingDesktopLayer.h"
#include "UiFixture.h"
#include "model/WeatherModel.h"
#include "app/UrlCommands.h"
#include "app/WindowActions.h"

#include <QAction>
#include <QApplication>

#include <limits>

namespace {

// One set of fakes for the whole test: what a command starts in the background (turning the
// wallpaper off, setting it) may outlive its row.
struct Commands
{
    UiFixture &ui;
    // Members initialise in declaration order: `ui` is bound before `actions` and `urls` read its
    // model, and the layer is installed before either of them exists.
    RecordingDesktopLayer &layer = RecordingDesktopLayer::install();
    WindowActions actions{ui.model()};
    UrlCommands urls{ui.model(), actions};
    QStringList triggered;

    explicit Commands(UiFixture &fixture)
        : ui(fixture)
    {
        // The fixture is shared by every row, so the offset is reset here; the "next" row can then
        // expect exactly 1 whatever earlier rows left behind.
        ui.model().settings().setValue(Keys::paintingOffset, 0);
        // Each connection uses its action as the context object, so it goes with the action;
        // recording `objectName` is why the expected lists hold names such as "fullScreen".
        for (QAction *action : actions.findChildren<QAction *>())
            QObject::connect(action, &QAction::triggered, action, [this, action] { triggered.append(action->objectName()); });
    }
};

} // namespace

class TestUrlCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<UiFixture> m_ui;

private Q_SLOTS:
    void initTestCase()
    {
        m_ui = std::make_unique<UiFixture>();
        m_ui->showPicture(7, Qt::gray);
    }
    // Installing `nullptr` drops the recording layer that the last `Commands` installed, so no row
    // sees another row's calls.
    void cleanup() { DesktopLayer::install(nullptr); }

    void theHostIsTheCommand_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("command");
        QTest::newRow("plain") << u"pelmora-mac://next"_qs << u"next"_qs;
        QTest::newRow("with a path and a query") << u"pelmora-mac://next/later?x=1#y"_qs << u"next"_qs;
        QTest::newRow("with a port") << u"pelmora-mac://window:80"_qs << u"window"_qs;
        QTest::newRow("capitals kept") << u"pelmora-mac://NEXT"_qs << u"NEXT"_qs;
        // A scheme in capitals gives no command, although the host "NEXT" above is kept exactly as
        // written.
        QTest::newRow("scheme in capitals") << u"PELMORA-MAC://next"_qs << QString();
        QTest::newRow("other scheme") << u"https://next"_qs << QString();
        QTest::newRow("no authority") << u"pelmora-mac:next"_qs << QString();
        QTest::newRow("empty host") << u"pelmora-mac:///next"_qs << QString();
        QTest::newRow("empty") << QString() << QString();
        // The host is what QUrl reads, before any "@", in letters as written.
        QTest::newRow("user information") << u"pelmora-mac://semc@window/"_qs << QString();
        QTest::newRow("empty user information") << u"pelmora-mac://@next"_qs << QString();
        // A port that is not a number makes the whole URL unparsable, so there is no host to take.
        QTest::newRow("a port that is no number") << u"pelmora-mac://next:x"_qs << QString();
        QTest::newRow("host in escapes") << u"pelmora-mac://ne%78t"_qs << QString();
        // The line break does not split the text into two URLs; the whole string fails as one.
        QTest::newRow("two URLs on two lines") << u"pelmora-mac://x\npelmora-mac://next"_qs << QString();
        QTest::newRow("a control character after the host") << u"pelmora-mac://next/\u0085"_qs << QString();
    }
    void theHostIsTheCommand()
    {
        QFETCH(QString, url);
        QFETCH(QString, command);
        QCOMPARE(UrlCommands::command(url), command);
    }

    void eachCommand_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("liveDesktop");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("layerCalls");
        QTest::addColumn<int>("offset");
        const QStringList none;
        QTest::newRow("fullscreen") << u"pelmora-mac://fullscreen"_qs << false << QStringList{u"fullScreen"_qs}
                                    << QStringList{u"startLiveDesktop"_qs} << 0;
        QTest::newRow("window, live desktop off") << u"pelmora-mac://window"_qs << false << QStringList{u"openMainWindow"_qs}
                                                  << QStringList{u"stopLiveDesktop"_qs} << 0;
        QTest::newRow("window, live desktop on") << u"pelmora-mac://window"_qs << true << QStringList{u"openMainWindow"_qs}
                                                 << QStringList{u"stopLiveDesktop"_qs} << 0;
        QTest::newRow("settings") << u"pelmora-mac://settings"_qs << false << QStringList{u"openSettings"_qs} << none << 0;
        // The offset goes from the 0 set in `Commands` to 1: "next" advances it by exactly one.
        QTest::newRow("next") << u"pelmora-mac://next"_qs << false << QStringList{u"anotherWallpaper"_qs} << none << 1;
        // Turning off is the model's: it announces it, and the desktop's controller takes the layer away.
        QTest::newRow("off") << u"pelmora-mac://off"_qs << false << QStringList{u"wallpaperOff"_qs} << none << 0;
        QTest::newRow("wallpaper-only") << u"pelmora-mac://wallpaper-only"_qs << false << QStringList{u"wallpaperOnly"_qs}
                                        << QStringList{u"wallpaperOnly"_qs} << 0;
        // "NEXT" parses as a host, but the command lookup matches only the lower-case names, so
        // nothing is triggered.
        QTest::newRow("host in capitals") << u"pelmora-mac://NEXT"_qs << false << none << none << 0;
        QTest::newRow("scheme in capitals") << u"PELMORA-MAC://next"_qs << false << none << none << 0;
        QTest::newRow("other scheme") << u"https://next"_qs << false << none << none << 0;
        QTest::newRow("no host") << u"pelmora-mac:next"_qs << false << none << none << 0;
        QTest::newRow("unknown host") << u"pelmora-mac://nextpicture"_qs << false << none << none << 0;
        QTest::newRow("user information") << u"pelmora-mac://semc@window/"_qs << false << none << none << 0;
    }
    void eachCommand()
    {
        QFETCH(QString, url);
        QFETCH(bool, liveDesktop);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, layerCalls);
        QFETCH(int, offset);
        Commands commands(*m_ui);
        // Set before `handle`, so the "window" command sees whether the live desktop is on; both
        // "window" rows expect the same stop call, and only the notes check below differs between
        // them.
        commands.layer.live = liveDesktop;
        QSignalSpy notes(&commands.ui.model(), &WeatherModel::wallpaperNoteChanged);

        commands.urls.handle(url);
        QCOMPARE(commands.triggered, actions);
        QCOMPARE(commands.layer.calls, layerCalls);
        QCOMPARE(commands.ui.model().settings().value(Keys::paintingOffset), offset);
        // Leaving the live desktop puts its picture on the desktop.
        if (liveDesktop)
            QTRY_VERIFY(!notes.isEmpty());
        else
            QCOMPARE(notes.size(), 0);
    }

    void nextPastTheLargestOffsetStartsAgain()
    {
        Commands commands(*m_ui);
        // At the largest int, adding one would overflow; the expected value shows that "next"
        // wraps the offset to 0 instead.
        commands.ui.model().settings().setValue(Keys::paintingOffset, std::numeric_limits<int>::max());
        commands.urls.handle(u"pelmora-mac://next"_qs);
        QCOMPARE(commands.triggered, QStringList{u"anotherWallpaper"_qs});
        QCOMPARE(commands.ui.model().settings().value(Keys::paintingOffset), 0);
    }

    void severalUrlsEachInTheirOwnTurnInOrder()
    {
        Commands commands(*m_ui);
        commands.urls.handleAll({u"pelmora-mac://fullscreen"_qs, u"http://fullscreen"_qs, u"pelmora-mac://wallpaper-only"_qs,
                                 u"pelmora-mac://next"_qs});
        // `handleAll` queues its work, so nothing has been triggered yet when it returns.
        QCOMPARE(commands.triggered, QStringList());
        // The "http" URL is skipped, and the others run in list order, each in its own turn.
        QTRY_COMPARE(commands.triggered, (QStringList{u"fullScreen"_qs, u"wallpaperOnly"_qs, u"anotherWallpaper"_qs}));
        // Only "fullscreen" and "wallpaper-only" reach the layer; "next" triggers its action but
        // makes no layer call.
        QCOMPARE(commands.layer.calls, (QStringList{u"startLiveDesktop"_qs, u"wallpaperOnly"_qs}));
    }
};

PELMORA_TEST_MAIN(QApplication, TestUrlCommands)
#include "tst_UrlCommands.moc"
