/*
 * Drives a WeatherModel built on installed fakes through its wallpaper operations. It checks what
 * lands on a fake desktop of three screens, what the model stores in its settings, the notes it
 * announces and the signals it sends to the desktop layer. Each test starts in init with fresh
 * fakes, every screen showing the user's own picture, the catalog served and the picture cache
 * folder emptied. Slow pictures are held on the local server and released by the test, which
 * creates a download still in progress. cleanup waits until the pipeline and wallpaper controller
 * are both idle before destroying the model.
 */
#include "FakeClock.h"
#include "FakeDesktopPictures.h"
#include "FakeScreens.h"
#include "MemorySettingsStore.h"
#include "ServedCatalog.h"
#include "TestSupport.h"
#include "model/WeatherModel.h"
#include "pictures/ImageCache.h"
#include "pictures/WallpaperFiles.h"

#include <QDir>
#include <QRegularExpression>

using namespace std::chrono_literals;

namespace {


// Three screens of different sizes and scales, one at a negative x offset, so a set has three
// distinct targets; tests name them by these strings when making a set fail or reading what a
// screen shows.
const QList<Screen> threeScreens{
    {QStringLiteral("DP-1"), QRect(0, 0, 1920, 1080), 1.0},
    {QStringLiteral("HDMI-1"), QRect(1920, 0, 2560, 1440), 2.0},
    {QStringLiteral("DP-2"), QRect(-3840, 0, 3840, 2160), 1.0},
};

// The user's own picture for a screen, named after it; init shows it on every screen, and turning
// the wallpaper off must bring it back.
QUrl userPicture(const QString &screen)
{
    return QUrl::fromLocalFile(QStringLiteral("/home/user/Pictures/%1.png").arg(screen));
}

} // namespace

// The model's wallpaper operations on a fake desktop of three screens, with the catalog of four
// works served by the local server.
class TestWallpaper : public QObject
{
    Q_OBJECT

    ServedCatalog m_catalog;
    // Replaced by installFakes in each init; the desktop, screens, settings, clock and the stored
    // settings the model reads all come from here.
    Fakes m_fakes{};
    // Records wallpaperSet as "show overlays" and wallpaperTurnedOff as "turned off", in the order
    // the signals arrive.
    QStringList m_layerCalls;
    // Built in each init after the fakes are installed and reset in cleanup, so every test gets a
    // model that reads the fresh settings.
    std::unique_ptr<WeatherModel> m_model;
    // The value of wallpaperNote at each wallpaperNoteChanged, a cleared note kept as nullopt.
    QList<std::optional<QString>> m_notes;

    WeatherModel &model() { return *m_model; }
    FakeDesktopPictures &desktop() { return *m_fakes.desktop; }

    // The picture id in the name of our file on a screen; none when it shows something else.
    std::optional<qint64> idShownOn(const QString &screen) const
    {
        // The first capture is the first number after the fixed prefix, so a file whose first
        // number is 42 gives 42; the user's .png pictures never match, and a screen with nothing
        // shown gives an empty URL whose path cannot match. Static, so the pattern is compiled
        // once.
        static const QRegularExpression name(QStringLiteral("/pelmora-(\\d+)-\\d+-\\d+\\.jpg$"));
        const QRegularExpressionMatch match = name.match(m_fakes.desktop->shown(screen).value_or(QUrl()).path());
        return match.hasMatch() ? std::optional(match.captured(1).toLongLong()) : std::nullopt;
    }

    // Asks for a picture and waits until the model reports one shown, since loading is
    // asynchronous; tests that need a painting call this first.
    void showPicture()
    {
        model().refreshPicture();
        QTRY_VERIFY(model().shown().has_value());
    }

    // True only when both the picture pipeline and the wallpaper controller are idle; tests wait
    // on it before checking that nothing more will reach the desktop.
    bool settled() const { return m_model->pipeline().isIdle() && m_model->wallpaperController().isIdle(); }

    // The work's picture, sent only when the test releases it.
    static TestHttpServer::Reply held(const Painting &painting)
    {
        // A 200 JPEG of the work's plain colour, but held: the server keeps the request open until
        // release is called for its path.
        TestHttpServer::Reply reply{200, "image/jpeg", ServedCatalog::jpeg(ServedCatalog::plain(ServedCatalog::colour(painting.id)))};
        reply.held = true;
        return reply;
    }

    QStringList notes() const
    {
        // A cleared note becomes "(none)", so a whole sequence of notes compares as one list.
        QStringList texts;
        for (const auto &note : m_notes)
            texts.append(note.value_or(QStringLiteral("(none)")));
        return texts;
    }

private Q_SLOTS:
    void init()
    {
        m_fakes = installFakes();
        // Stored before the model is built, so the model reads matchWeather as false from the
        // start.
        m_fakes.settings->setValue(QStringLiteral("matchWeather"), false);
        m_fakes.screens->screens = threeScreens;
        // Every screen starts on the user's own picture, so tests can tell the model's files from
        // the user's and check that the user's come back.
        for (const Screen &screen : threeScreens)
            desktop().show(screen.name, userPicture(screen.name));
        // Clears what the previous test recorded; m_notes is cleared further down, just before its
        // own connect.
        m_layerCalls.clear();
        // Empties the cache folder so pictures from earlier tests are not reused without a
        // download.
        QDir(paintingsCacheFolder()).removeRecursively();
        m_catalog.server.clearLog();
        m_catalog.serveAll();
        // Built only after the fakes are installed and the catalog served, so its construction
        // already sees them.
        m_model = std::make_unique<WeatherModel>(*m_fakes.stored);
        // What the model announces to the desktop layer.
        connect(m_model.get(), &WeatherModel::wallpaperSet, this, [this] { m_layerCalls.append(u"show overlays"_qs); });
        connect(m_model.get(), &WeatherModel::wallpaperTurnedOff, this, [this] { m_layerCalls.append(u"turned off"_qs); });
        m_notes.clear();
        connect(m_model.get(), &WeatherModel::wallpaperNoteChanged, this, [this] { m_notes.append(model().wallpaperNote()); });
    }

    void cleanup()
    {
        QTRY_VERIFY(settled()); // tasks still in flight end with the model
        m_model.reset();
    }

    // Asked for before there is a picture (a URL command soon after start), the wallpaper waits
    // for the first picture shown and is set then, unless it was turned off meanwhile.
    void aWallpaperAskedBeforeThePictureWaitsForIt_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("turnedOff");
        QTest::newRow("set by hand") << false << false;
        QTest::newRow("automatic") << true << false;
        QTest::newRow("turned off meanwhile") << false << true;
    }

    void aWallpaperAskedBeforeThePictureWaitsForIt()
    {
        QFETCH(bool, automatic);
        QFETCH(bool, turnedOff);
        // Either route asks before any picture exists: turning autoWallpaper on, or calling
        // setWallpaper by hand.
        if (automatic)
            model().settings().setValue(Keys::autoWallpaper, true);
        else
            model().setWallpaper();
        // Nothing happens yet: the controller stays idle, the desktop untouched and no note is
        // announced until a picture is shown.
        QVERIFY(model().wallpaperController().isIdle());
        QVERIFY(desktop().log.isEmpty());
        QVERIFY(m_notes.isEmpty());
        // Turning off before the picture arrives must cancel the waiting request.
        if (turnedOff)
            finish(model().turnWallpaperOff());

        showPicture();
        // After the turn-off, the picture shown later reaches no screen, no last wallpaper id is
        // stored and the active flag stays off.
        if (turnedOff) {
            QTRY_VERIFY(settled());
            QVERIFY(!model().lastWallpaperID());
            QVERIFY(!model().settings().value(Keys::wallpaperActive));
            for (const Screen &screen : threeScreens)
                QCOMPARE(desktop().shown(screen.name), std::optional(userPicture(screen.name)));
            return;
        }
        // Otherwise the first picture shown goes onto all three screens and the active flag is
        // stored.
        const qint64 id = model().shown()->id;
        QTRY_COMPARE(model().lastWallpaperID(), std::optional(id));
        for (const Screen &screen : threeScreens)
            QCOMPARE(idShownOn(screen.name), std::optional(id));
        QVERIFY(model().settings().value(Keys::wallpaperActive));
        QVERIFY(m_layerCalls.contains(u"show overlays"_qs));
    }

    void newPicturesStayOffTheDesktopUnlessAsked()
    {
        // With neither autoWallpaper nor wallpaperActive set, showing a picture leaves the desktop
        // log empty.
        showPicture();
        QTRY_VERIFY(settled());
        QVERIFY(desktop().log.isEmpty());
    }

    void onePictureOnEveryScreen()
    {
        showPicture();
        const qint64 id = model().painting()->id;
        model().setWallpaper();
        QTRY_COMPARE(model().lastWallpaperID(), std::optional(id));
        for (const Screen &screen : threeScreens)
            QCOMPARE(idShownOn(screen.name), std::optional(id));
        QVERIFY(model().settings().value(Keys::wallpaperActive));
        // Exactly one wallpaperSet for a set covering three screens.
        QCOMPARE(m_layerCalls, QStringList{QStringLiteral("show overlays")});
        // The note shows, then clears 4 seconds later.
        QTRY_COMPARE(notes(), (QStringList{u"On your desktop: Work %1"_qs.arg(id), u"(none)"_qs}));
        // The wait before the note clears goes through the fake clock, so it costs no real time
        // and totals exactly 4000 ms.
        QCOMPARE(m_fakes.clock->totalSlept, 4000ms);
    }

    void aFailedSetSaysSoAndChangesNothingElse()
    {
        showPicture();
        // Setting fails only on HDMI-1, the second screen in the list.
        desktop().failSetsOn = {QStringLiteral("HDMI-1")};
        model().setWallpaper();
        QTRY_COMPARE(notes().value(0), QStringLiteral("Couldn't set the wallpaper."));
        QVERIFY(!model().settings().value(Keys::wallpaperActive));
        QVERIFY(!model().lastWallpaperID());
        QVERIFY(m_layerCalls.isEmpty());
        QVERIFY(idShownOn(QStringLiteral("DP-1")).has_value()); // set before the failure
        // DP-2, after the failing screen, shows none of the model's files; the active flag and the
        // last id stay unset and no wallpaperSet is sent.
        QVERIFY(!idShownOn(QStringLiteral("DP-2")).has_value());
    }

    void perDisplayMovesUpPastAnUnloadablePicture()
    {
        model().settings().setValue(Keys::perDisplay, true);
        // The picture one ahead of the current one answers 404, so the per-display set has to skip
        // it.
        m_catalog.server.reply(m_catalog.path(*model().choosePicture(1)), {404, "text/plain", "gone"});
        showPicture();
        const Painting current = *model().painting();
        // The picture two ahead, which the second screen gets in place of the unloadable one.
        const Painting afterNext = *model().choosePicture(2);
        model().setWallpaper();
        // The note comes at once; the state only once the files are set.
        QCOMPARE(model().wallpaperNote(), std::optional(u"On your desktops: %1 and more"_qs.arg(current.title)));
        QVERIFY(!model().settings().value(Keys::wallpaperActive));
        QTRY_COMPARE(model().lastWallpaperID(), std::optional(current.id));
        // The first and third screens show the current work, the second the one two ahead; the 404
        // picture appears nowhere.
        QCOMPARE(idShownOn(QStringLiteral("DP-1")), std::optional(current.id));
        QCOMPARE(idShownOn(QStringLiteral("HDMI-1")), std::optional(afterNext.id));
        QCOMPARE(idShownOn(QStringLiteral("DP-2")), std::optional(current.id));
        QVERIFY(model().settings().value(Keys::wallpaperActive));
        QCOMPARE(m_layerCalls, QStringList{QStringLiteral("show overlays")});
    }

    void perDisplayFailureIsReported()
    {
        model().settings().setValue(Keys::perDisplay, true);
        showPicture();
        desktop().failSetsOn = {QStringLiteral("DP-1")};
        model().setWallpaper();
        QTRY_COMPARE(notes().contains(QStringLiteral("Couldn't set the wallpaper.")), true);
        // The note announced at the start of the set comes first, before the failure note.
        QVERIFY(notes().first().startsWith(u"On your desktops: "));
        QVERIFY(!model().settings().value(Keys::wallpaperActive));
        QVERIFY(m_layerCalls.isEmpty());
    }

    void perDisplayWithOneScreenSetsOnePicture()
    {
        // A single screen, so per-display has only one picture to set and the note uses the
        // singular wording with no "and more".
        m_fakes.screens->screens = {threeScreens[0]};
        model().settings().setValue(Keys::perDisplay, true);
        showPicture();
        model().setWallpaper();
        QTRY_COMPARE(notes().value(0), u"On your desktop: %1"_qs.arg(model().painting()->title));
    }

    void aNewPictureFollowsOntoAnActiveWallpaperOnce()
    {
        // wallpaperActive is set before the first picture, so the shown picture follows onto the
        // desktop with no setWallpaper call.
        model().settings().setValue(Keys::wallpaperActive, true);
        showPicture();
        const qint64 first = model().painting()->id;
        QTRY_COMPARE(model().lastWallpaperID(), std::optional(first));
        // The number of desktop sets so far, compared again after the restyle.
        const int sets = int(desktop().log.size());

        model().settings().setValue(Keys::artStyle, int(ArtStyle::sepia));
        model().restyle(); // the same picture in another style: not set again
        QTRY_VERIFY(settled());
        QCOMPARE(desktop().log.size(), sets);

        // Offset 1 moves to a different picture, which does follow onto the desktop.
        model().settings().setValue(Keys::paintingOffset, 1);
        model().refreshPicture(); // a new picture goes onto the desktop
        QTRY_VERIFY(model().lastWallpaperID() != std::optional(first));
        QCOMPARE(idShownOn(QStringLiteral("DP-1")), model().lastWallpaperID());
    }

    // While the next picture downloads, the desktop gets the picture shown under its own id, and
    // the new picture follows once it is here.
    void aSetDuringADownloadPutsThePictureShown_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::newRow("set by hand") << false;
        QTest::newRow("automatic turned on") << true;
    }

    void aSetDuringADownloadPutsThePictureShown()
    {
        QFETCH(bool, automatic);
        const Painting next = *model().choosePicture(1);
        // The next picture is held, so after the refresh the model's painting is the next one
        // while the picture shown is still the earlier one.
        m_catalog.server.reply(m_catalog.path(next), held(next));
        showPicture();
        const qint64 shown = model().shown()->id;

        model().settings().setValue(Keys::paintingOffset, 1);
        model().refreshPicture();
        QCOMPARE(model().painting(), std::optional(next));
        if (automatic)
            model().settings().setValue(Keys::autoWallpaper, true);
        else
            model().setWallpaper();
        // The set finishes with the picture still shown, under that picture's own id, without
        // waiting for the download.
        QTRY_VERIFY(model().wallpaperController().isIdle());
        QCOMPARE(model().lastWallpaperID(), std::optional(shown));
        for (const Screen &screen : threeScreens)
            QCOMPARE(idShownOn(screen.name), std::optional(shown));

        // Releasing the download brings the new picture, which then replaces the old one on all
        // screens.
        m_catalog.server.release(m_catalog.path(next));
        QTRY_COMPARE(model().lastWallpaperID(), std::optional(next.id));
        for (const Screen &screen : threeScreens)
            QCOMPARE(idShownOn(screen.name), std::optional(next.id));
    }

    void automaticWallpaperSetsAtOnce()
    {
        showPicture();
        model().settings().setValue(Keys::autoWallpaper, true);
        // Turning autoWallpaper on with a picture already shown sets it with no setWallpaper call.
        QVERIFY(model().settings().value(Keys::autoWallpaper));
        QTRY_COMPARE(model().lastWallpaperID(), std::optional(model().painting()->id));
    }

    void turningOffGivesTheUsersPicturesBack()
    {
        showPicture();
        model().settings().setValue(Keys::autoWallpaper, true);
        QTRY_VERIFY(model().lastWallpaperID().has_value());
        m_layerCalls.clear();

        // Turned off twice; after each call every screen must show the user's own picture.
        for (int time = 0; time < 2; ++time) {
            finish(model().turnWallpaperOff());
            for (const Screen &screen : threeScreens)
                QCOMPARE(desktop().shown(screen.name), std::optional(userPicture(screen.name)));
        }
        QVERIFY(!model().settings().value(Keys::autoWallpaper));
        QVERIFY(!model().settings().value(Keys::wallpaperActive));
        QVERIFY(!model().lastWallpaperID());
        QCOMPARE(m_fakes.settings->value(QStringLiteral("wallpaperMode")), QVariant(false));
        // Only the first entry is checked: the first turn-off sends wallpaperTurnedOff, whatever
        // the second call does.
        QCOMPARE(m_layerCalls.mid(0, 1), QStringList{u"turned off"_qs});
        QTRY_COMPARE(notes().contains(QStringLiteral("Pelmora wallpaper is off.")), true);
    }

    void turningOffStopsAPerDisplaySetStillLoading()
    {
        model().settings().setValue(Keys::perDisplay, true);
        const Painting next = *model().choosePicture(1);
        // The next picture, which per-display needs for another screen, is held on the server.
        m_catalog.server.reply(m_catalog.path(next), held(next));
        showPicture();
        model().setWallpaper();
        finish(model().turnWallpaperOff());
        // Waits until the held picture's request has reached the server, so releasing it delivers
        // the picture after the turn-off.
        QTRY_VERIFY(m_catalog.requestsFor(next) > 0);
        m_catalog.server.release(m_catalog.path(next));
        QTRY_VERIFY(settled()); // the slow picture has come and its set has given up
        QVERIFY(!model().settings().value(Keys::wallpaperActive));
        // Once the late picture has come, no screen shows any of the model's files.
        for (const Screen &screen : threeScreens)
            QVERIFY(!idShownOn(screen.name).has_value());
    }
};

// Runs the test class under a QGuiApplication.
PELMORA_TEST_MAIN(QGuiApplication, TestWallpaper)
#include "tst_Wallpaper.moc"
