/*
 * Qt Test cases for writing wallpaper files and handing them to the desktop. setScreenImages
 * writes one JPEG per screen, or one shared or spanned picture where the desktop takes a single
 * picture. It saves the user's own pictures to a settings record before asking the desktop, and
 * leaves only the latest set's files in the folder. Each set takes a number from m_sets, and a set
 * that is no longer the newest changes nothing. restoreOriginalWallpapers gives screens showing
 * our files back their recorded pictures and removes the record once every screen is done.
 */
#include "FakeClock.h"
#include "FakeDesktopPictures.h"
#include "FakeScreens.h"
#include "MemorySettingsStore.h"
#include "TestSupport.h"
#include "model/StoredSettings.h"
#include "pictures/SpannedPicture.h"
#include "pictures/WallpaperFiles.h"
#include "platform/Platform.h"

#include <QDir>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QPromise>

#include <algorithm>
#include <cstring>

using namespace std::chrono_literals;

namespace {

// The settings key of the record; tests write it as raw JSON text to reach states a set would not
// write.
const QString recordKey = QStringLiteral("originalWallpapers");

// A one-colour image; 64 × 36 is the size the written files are checked against.
QImage solid(QColor colour, QSize size = QSize(64, 36))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The whole spanned picture in one band.
QImage spannedImage(const QList<WallpaperPicture> &pictures, const QList<Screen> &screens)
{
    // With a canvas as tall as the whole picture, one paintBand call from row 0 fills it.
    const SpannedPicture spanned(pictures, screens);
    QImage canvas(spanned.size(), QImage::Format_RGB32);
    spanned.paintBand(canvas, 0);
    return canvas;
}

QUrl userPicture(const QString &name)
{
    // A path outside the wallpaper folder, so isOurs is false for it.
    return QUrl::fromLocalFile(QStringLiteral("/home/user/Pictures/") + name);
}

// A saved entry as the fake desktop's one part holds it.
WallpaperFiles::SavedScreen savedPicture(const QUrl &picture)
{
    // The first member maps part names to their settings, here one part "picture" holding the
    // fully encoded URL. The second member, empty here, holds an entry's plain URL text from an
    // earlier record.
    return {{{QStringLiteral("picture"), QJsonObject{{QStringLiteral("picture"), picture.toString(QUrl::FullyEncoded)}}}}, std::nullopt};
}

QStringList folderEntries()
{
    // Sorted in plain string order so the lists compare exactly; QDir::Files leaves folders out.
    QStringList entries = QDir(WallpaperFiles::folder()).entryList(QDir::Files);
    entries.sort();
    return entries;
}

} // namespace

class TestWallpaperFiles : public QObject
{
    Q_OBJECT

    // The sets of these tests: a newer one supersedes those still under way.
    SetCounter m_sets;

    Fakes m_fakes{};

    // Built anew on each call, so a record one set saved is what the next set sees.
    StoredRecord originals() const { return m_fakes.stored->record(Keys::originalWallpapers); }
    // DP-2 lies left of the origin, DP-1 at it, and HDMI-1 to its right at scale 2.
    const QList<Screen> m_three{
        {QStringLiteral("DP-1"), QRect(0, 0, 1920, 1080), 1.0},
        {QStringLiteral("HDMI-1"), QRect(1920, 0, 2560, 1440), 2.0},
        {QStringLiteral("DP-2"), QRect(-3840, 0, 3840, 2160), 1.0},
    };

    FakeDesktopPictures &desktop() { return *m_fakes.desktop; }

    void setRecord(const QJsonObject &record)
    {
        // Stores the object as JSON text under the key, the way an earlier record would stand.
        m_fakes.settings->setValue(recordKey, QString::fromUtf8(QJsonDocument(record).toJson()));
    }

    // Each screen shows a user picture named after its connector, such as DP-1.jpg, so the record
    // can be checked screen by screen.
    void showUserPictures()
    {
        for (const Screen &screen : m_three)
            desktop().show(screen.name, userPicture(screen.name + QStringLiteral(".jpg")));
    }

    // Every image in a set carries the same picture id, which goes into each file's name.
    QList<WallpaperFiles::ScreenImage> images(qint64 id, QList<QColor> colours)
    {
        QList<WallpaperFiles::ScreenImage> list;
        for (const QColor &colour : colours)
            list.append({id, solid(colour)});
        return list;
    }

    // Runs a whole set under a new set number and waits for it; false means it was superseded, and
    // an exception from the set passes through to the caller.
    bool set(qint64 id, QList<QColor> colours = {Qt::red, Qt::green, Qt::blue})
    {
        return finish(WallpaperFiles::setScreenImages(m_sets.newSet(), m_three, images(id, colours), originals()));
    }

    // File names carry the clock's seconds since the epoch, so tests rebuild the names from the
    // same clock after advancing it.
    QString stampOfNow() const { return QString::number(m_fakes.clock->now().toSecsSinceEpoch()); }

private Q_SLOTS:
    void init()
    {
        m_fakes = installFakes();
        m_fakes.screens->screens = m_three;
        // Files left by an earlier test would show up in folderEntries, so the folder is removed
        // before each test.
        QDir(WallpaperFiles::folder()).removeRecursively();
    }

    void namesAndFolder()
    {
        QCOMPARE(WallpaperFiles::folder(), qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Pelmora/Wallpaper"));
        // Names join id, stamp and screen index with dashes.
        QCOMPARE(WallpaperFiles::fileName(4711, 1781524800, 2), QStringLiteral("pelmora-4711-1781524800-2.jpg"));
        QVERIFY(WallpaperFiles::isOurs(QUrl::fromLocalFile(WallpaperFiles::folder() + QStringLiteral("/x.jpg"))));
        // Only the location counts: a file outside the folder is not ours, whatever its name.
        QVERIFY(!WallpaperFiles::isOurs(userPicture(QStringLiteral("Pelmora.jpg"))));
    }

    void setWritesAndShowsOneFilePerScreen()
    {
        showUserPictures();
        QVERIFY(set(7));
        const QString stamp = stampOfNow();
        const QStringList names{QStringLiteral("pelmora-7-%1-0.jpg").arg(stamp), QStringLiteral("pelmora-7-%1-1.jpg").arg(stamp),
                                QStringLiteral("pelmora-7-%1-2.jpg").arg(stamp)};
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < 3; ++i) {
            const QString path = WallpaperFiles::folder() + u'/' + names[i];
            QCOMPARE(desktop().shown(m_three[i].name), QUrl::fromLocalFile(path));
            QImageReader reader(path);
            // The reader's detected format, not the extension, shows the file is really JPEG.
            QCOMPARE(reader.format(), QByteArray("jpeg"));
            const QImage written = reader.read();
            QCOMPARE(written.size(), QSize(64, 36));
            // JPEG is lossy, so only the hue at the centre is compared, within 8 degrees.
            QVERIFY(qAbs(written.pixelColor(32, 18).hue() - colours[i].hue()) < 8);
        }
        // The user's own pictures are saved under the connector names.
        QCOMPARE(WallpaperFiles::originalWallpapers(originals()),
                 (QHash<QString, WallpaperFiles::SavedScreen>{{QStringLiteral("DP-1"), savedPicture(userPicture(QStringLiteral("DP-1.jpg")))},
                                                              {QStringLiteral("HDMI-1"), savedPicture(userPicture(QStringLiteral("HDMI-1.jpg")))},
                                                              {QStringLiteral("DP-2"), savedPicture(userPicture(QStringLiteral("DP-2.jpg")))}}));
        // After the set, the desktop counts as showing our wallpaper.
        QVERIFY(finish(WallpaperFiles::ourWallpaperShowing()));
    }

    void secondSetLeavesOnlyItsOwnFiles()
    {
        showUserPictures();
        QVERIFY(set(7));
        // Advancing the clock gives the second set a new stamp, so its names cannot clash with the
        // first set's.
        m_fakes.clock->advance(90s);
        QVERIFY(set(8));
        const QString stamp = stampOfNow();
        QCOMPARE(folderEntries(), (QStringList{QStringLiteral("pelmora-8-%1-0.jpg").arg(stamp), QStringLiteral("pelmora-8-%1-1.jpg").arg(stamp),
                                               QStringLiteral("pelmora-8-%1-2.jpg").arg(stamp)}));
        // No screen points at one of the first set's removed files.
        QVERIFY(desktop().missingFiles().isEmpty());
        // Our first set was showing when the second remembered: the saved pictures are still the user's.
        QCOMPARE(WallpaperFiles::originalWallpapers(originals()).value(QStringLiteral("HDMI-1")), savedPicture(userPicture(QStringLiteral("HDMI-1.jpg"))));
    }

    void failureOnTheSecondScreen_data()
    {
        QTest::addColumn<bool>("writeFails");
        QTest::newRow("write error") << true;
        QTest::newRow("desktop refuses") << false;
    }

    void failureOnTheSecondScreen()
    {
        QFETCH(bool, writeFails);
        QVERIFY(set(7));
        const QUrl earlierOnSecond = *desktop().shown(QStringLiteral("HDMI-1"));
        const QUrl earlierOnThird = *desktop().shown(QStringLiteral("DP-2"));
        m_fakes.clock->advance(60s);
        if (writeFails)
            QDir(WallpaperFiles::folder()).mkdir(WallpaperFiles::fileName(8, m_fakes.clock->now().toSecsSinceEpoch(), 1));
        else
            desktop().failSetsOn.insert(QStringLiteral("HDMI-1"));

        // The failure reaches the caller as an exception out of finish, not as false.
        bool threw = false;
        try {
            set(8);
        } catch (const std::exception &) {
            threw = true;
        }
        QVERIFY(threw);
        // DP-1 was set before the failure and keeps the new file; the screens after it keep the
        // first set's files.
        QCOMPARE(desktop().shown(QStringLiteral("DP-1")),
                 QUrl::fromLocalFile(WallpaperFiles::folder() + u'/' + WallpaperFiles::fileName(8, m_fakes.clock->now().toSecsSinceEpoch(), 0)));
        QCOMPARE(desktop().shown(QStringLiteral("HDMI-1")), earlierOnSecond);
        QCOMPARE(desktop().shown(QStringLiteral("DP-2")), earlierOnThird);
        // The screens still showing the first set's files point at files that are still there.
        QVERIFY(desktop().missingFiles().isEmpty());
        // The file the desktop did not take is gone, and so is the third screen's, written
        // beside the others but never set.
        if (!writeFails)
            QVERIFY(!QFile::exists(WallpaperFiles::folder() + u'/' + WallpaperFiles::fileName(8, m_fakes.clock->now().toSecsSinceEpoch(), 1)));
        QVERIFY(!QFile::exists(WallpaperFiles::folder() + u'/' + WallpaperFiles::fileName(8, m_fakes.clock->now().toSecsSinceEpoch(), 2)));
    }

    // The desktop answers that it took the picture, but its screen shows what it showed: read
    // back, that is a failure, and the file it did not take goes.
    void aSetTheDesktopDidNotTakeIsNoSuccess()
    {
        showUserPictures();
        // HDMI-1 reports success but keeps its picture, and the set, reading the screens back,
        // throws DesktopError.
        desktop().ignoreSetsOn.insert(QStringLiteral("HDMI-1"));
        QVERIFY_THROWS_EXCEPTION(DesktopError, set(7));
        const QString stamp = stampOfNow();
        QCOMPARE(desktop().shown(QStringLiteral("HDMI-1")), userPicture(QStringLiteral("HDMI-1.jpg")));
        QCOMPARE(desktop().shown(QStringLiteral("DP-1")), QUrl::fromLocalFile(WallpaperFiles::folder() + QStringLiteral("/pelmora-7-%1-0.jpg").arg(stamp)));
        // Only HDMI-1's file is gone; the files for DP-1 and DP-2 stay.
        QCOMPARE(folderEntries(), (QStringList{QStringLiteral("pelmora-7-%1-0.jpg").arg(stamp), QStringLiteral("pelmora-7-%1-2.jpg").arg(stamp)}));

        // One picture for all screens, not taken.
        desktop().perScreenPictures = false;
        // With one picture for all screens, the single set goes through DP-1, which is ignored
        // here, so the shared picture stays.
        desktop().ignoreSetsOn = {QStringLiteral("DP-1")};
        desktop().show(QStringLiteral("*"), userPicture(QStringLiteral("all.jpg")));
        m_fakes.clock->advance(60s);
        QVERIFY_THROWS_EXCEPTION(DesktopError, set(8));
        QCOMPARE(desktop().shown(QStringLiteral("DP-1")), userPicture(QStringLiteral("all.jpg")));
    }

    void screenWithoutImageKeepsItsFile()
    {
        QVERIFY(set(7));
        const QUrl earlier = *desktop().shown(QStringLiteral("HDMI-1"));
        m_fakes.clock->advance(60s);
        QList<WallpaperFiles::ScreenImage> next = images(8, {Qt::red, Qt::green, Qt::blue});
        // A null image skips that screen: its earlier file is neither replaced nor deleted, so the
        // folder holds two new files and the kept one.
        next[1].image = QImage();
        QVERIFY(finish(WallpaperFiles::setScreenImages(m_sets.newSet(), m_three, next, originals())));
        QCOMPARE(desktop().shown(QStringLiteral("HDMI-1")), earlier);
        QVERIFY(desktop().missingFiles().isEmpty());
        QCOMPARE(folderEntries().size(), 3);
    }

    void fewerImagesThanScreensRepeatTheFirst()
    {
        // One image for three screens: each screen still gets its own file, named by its index, so
        // DP-2's ends in -2.
        QVERIFY(finish(WallpaperFiles::setScreenImages(m_sets.newSet(), m_three, images(5, {Qt::red}), originals())));
        const QString stamp = stampOfNow();
        QCOMPARE(desktop().shown(QStringLiteral("DP-2"))->fileName(), QStringLiteral("pelmora-5-%1-2.jpg").arg(stamp));
        QCOMPARE(folderEntries().size(), 3);
    }

    void newerSetSupersedesOlder()
    {
        // A 30 ms delay on each desktop set keeps the older set running while the newer one
        // starts.
        desktop().setDelay = 30ms;
        auto older = WallpaperFiles::setScreenImages(m_sets.newSet(), m_three, images(7, {Qt::red, Qt::red, Qt::red}), originals());
        m_fakes.clock->advance(5s);
        auto newer = WallpaperFiles::setScreenImages(m_sets.newSet(), m_three, images(8, {Qt::blue, Qt::blue, Qt::blue}), originals());
        QVERIFY(finish(std::move(newer)));
        // The older set reports false, and the folder keeps only the newer set's three files.
        QVERIFY(!finish(std::move(older)));
        for (const Screen &screen : m_three)
            QVERIFY(desktop().shown(screen.name)->fileName().startsWith(QStringLiteral("pelmora-8-")));
        QCOMPARE(folderEntries().size(), 3);
        QVERIFY(desktop().missingFiles().isEmpty());

        // A set that started (and took its number) before the latest one, but took longer to
        // render, changes nothing when it arrives.
        const Superseded slow = m_sets.newSet();
        QVERIFY(set(9));
        desktop().log.clear();
        QVERIFY(!finish(WallpaperFiles::setScreenImages(slow, m_three, images(10, {Qt::red}), originals())));
        // A superseded set asks the desktop nothing.
        QCOMPARE(desktop().log, QStringList());
        QVERIFY(desktop().shown(QStringLiteral("DP-1"))->fileName().startsWith(QStringLiteral("pelmora-9-")));
    }

    // The record of the user's own pictures is in the settings file before the desktop is asked,
    // so that a kill right after the set still finds it: read before the set, or, where the
    // desktop cannot tell what it shows, noted as the screens are set.
    void theRecordIsSavedBeforeTheDesktopIsAsked_data()
    {
        QTest::addColumn<bool>("readsBack");
        QTest::newRow("read before") << true;
        QTest::newRow("noted when set") << false;
    }

    void theRecordIsSavedBeforeTheDesktopIsAsked()
    {
        QFETCH(bool, readsBack);
        // canRead decides whether the record is read from the desktop before the set or noted as
        // each screen is set.
        desktop().canRead = readsBack;
        showUserPictures();
        QPromise<void> saving;
        StoredRecord record = originals();
        int saves = 0;
        // The saved hook hands back a future the test holds open; the set goes no further until it
        // finishes.
        record.saved = [&] {
            ++saves;
            return saving.future();
        };
        auto setting = WallpaperFiles::setScreenImages(m_sets.newSet(), m_three, images(7, {Qt::red}), record);
        // The record is already in the settings and saved once, and the desktop has not yet been
        // asked anything.
        QTRY_COMPARE(saves, 1);
        QVERIFY(m_fakes.settings->contains(recordKey));
        QCOMPARE(desktop().log, QStringList());
        saving.start();
        // Finishing the save lets the set go on to its three screen sets.
        saving.finish();
        QVERIFY(finish(std::move(setting)));
        QCOMPARE(desktop().log.filter(QStringLiteral("set ")).size(), 3);
    }

    void desktopWithOnePictureForAllScreens()
    {
        desktop().perScreenPictures = false;
        QList<WallpaperFiles::ScreenImage> same = images(7, {Qt::red, Qt::green, Qt::blue});
        // All images share id 7, so the largest rendering, index 1, is written once and set once
        // through DP-1.
        same[1].image = solid(Qt::green, QSize(128, 72)); // the largest rendering
        QVERIFY(finish(WallpaperFiles::setScreenImages(m_sets.newSet(), m_three, same, originals())));
        const QString stamp = stampOfNow();
        QCOMPARE(desktop().log, (QStringList{QStringLiteral("set DP-1 pelmora-7-%1-1.jpg").arg(stamp)}));
        QCOMPARE(folderEntries(), (QStringList{QStringLiteral("pelmora-7-%1-1.jpg").arg(stamp)}));

        desktop().log.clear();
        m_fakes.clock->advance(60s);
        QList<WallpaperFiles::ScreenImage> perDisplay = images(7, {Qt::red, Qt::green, Qt::blue});
        // Different ids per screen call for one picture spanning the layout, named with the first
        // image's id and "spanned" in place of the screen index.
        perDisplay[1].pictureId = 8;
        perDisplay[2].pictureId = 9;
        QVERIFY(finish(WallpaperFiles::setScreenImages(m_sets.newSet(), m_three, perDisplay, originals())));
        const QString spanned = QStringLiteral("pelmora-7-%1-spanned.jpg").arg(stampOfNow());
        QCOMPARE(desktop().log, (QStringList{QStringLiteral("span ") + spanned}));
        QCOMPARE(folderEntries(), (QStringList{spanned}));
        const QImage composed(WallpaperFiles::folder() + u'/' + spanned);
        // The layout, 8320 × 2160 logical pixels, shrunk to 8192 pixels wide.
        QCOMPARE(composed.size(), QSize(8192, 2127));
        // Layout x 7000 from DP-2's left edge is 3160 in screen coordinates, inside HDMI-1 (1920
        // to 4480), which got the green image.
        QVERIFY(composed.pixelColor(8192 * 7000 / 8320, 1000).green() > 200);
    }

    void spannedImageFollowsTheLayout()
    {
        // A second screen at scale 2 right of the first, a third left of it and lower.
        const QList<Screen> layout{{QStringLiteral("A"), QRect(0, 0, 100, 50), 1.0},
                                   {QStringLiteral("B"), QRect(100, 0, 50, 50), 2.0},
                                   {QStringLiteral("C"), QRect(-40, 30, 40, 20), 1.0}};
        const QImage image = spannedImage({solid(Qt::red, {100, 50}), solid(Qt::blue, {100, 100}), solid(Qt::green, {40, 20})}, layout);
        // The canvas uses pixels of the largest scale, 2: widths 40 + 100 + 50 and height 50
        // become 380 × 100, and C's left edge at -40 moves to 0, so A starts at 80.
        QCOMPARE(image.size(), QSize(380, 100));
        // A covers 80 to 280, B 280 to 380, and C 0 to 80 from row 60 down.
        QCOMPARE(image.pixelColor(80 + 100, 50), QColor(Qt::red));
        QCOMPARE(image.pixelColor(80 + 250, 50), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(40, 80), QColor(Qt::green));
        // Parts of the bounding box no screen covers stay black.
        QCOMPARE(image.pixelColor(40, 20), QColor(Qt::black)); // no screen there
    }

    // Composed wallpapers are painted straight into their places on the spanned picture: the
    // same picture as their whole renderings placed there.
    void spannedPictureOfComposedWallpapers()
    {
        const QList<Screen> layout{{QStringLiteral("A"), QRect(0, 0, 160, 90), 1.0},
                                   {QStringLiteral("B"), QRect(160, 30, 128, 72), 1.0},
                                   {QStringLiteral("C"), QRect(-60, 90, 120, 90), 1.0}};
        QImage picture(300, 200, QImage::Format_RGB32);
        {
            QPainter painter(&picture);
            QLinearGradient gradient(0, 0, 300, 200);
            gradient.setColorAt(0, Qt::darkBlue);
            gradient.setColorAt(1, Qt::yellow);
            painter.fillRect(picture.rect(), gradient);
            painter.fillRect(120, 60, 50, 40, Qt::red);
        }
        QList<WallpaperPicture> pictures;
        QImage expected(348, 180, QImage::Format_RGB32);
        expected.fill(Qt::black);
        QPainter painter(&expected);
        for (const Screen &screen : layout) {
            // Each screen renders the same picture with the same settings at its own frame size.
            // All scales are 1, so whole renderings drawn at each frame, moved right by 60 for C's
            // left edge, give the expected picture.
            const WallpaperArt art(picture, {0.4, 0.5}, 1.2, QSizeF(screen.frame.size()), ArtShade{});
            pictures.append(WallpaperPicture(art, screen.scale));
            painter.drawImage(screen.frame.topLeft() + QPoint(60, 0), art.render(1));
        }
        painter.end();

        const SpannedPicture spanned(pictures, layout);
        QCOMPARE(spanned.size(), expected.size());
        QImage composed(spanned.size(), QImage::Format_RGB32);
        // Painting in 32-row bands checks that band edges join; 180 rows make five full bands and
        // a last one of which only 20 rows are copied.
        constexpr int rows = 32;
        QImage band(composed.width(), rows, QImage::Format_RGB32);
        for (int top = 0; top < composed.height(); top += rows) {
            spanned.paintBand(band, top);
            for (int y = 0; y < rows && top + y < composed.height(); ++y)
                std::memcpy(composed.scanLine(top + y), band.constScanLine(y), size_t(band.bytesPerLine()));
        }
        int largest = 0;
        for (int y = 0; y < composed.height(); ++y) {
            for (int x = 0; x < composed.width(); ++x) {
                const QRgb a = composed.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                // Tracks the largest channel difference; one step of rounding is allowed.
                largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            }
        }
        QVERIFY2(largest <= 1, qPrintable(QString::number(largest)));
    }

    void rememberSkipsOurFilesAndKeepsOtherEntries()
    {
        // Entries in the earlier form are plain URL texts keyed by screen name.
        setRecord({{QStringLiteral("Gone-1"), QStringLiteral("file:///old.jpg")}, {QStringLiteral("DP-1"), QStringLiteral("file:///before.jpg")}});
        // DP-1 shows one of our files, so its earlier entry is kept, turned into the part form,
        // rather than replaced by what it shows.
        desktop().show(QStringLiteral("DP-1"), QUrl::fromLocalFile(WallpaperFiles::folder() + QStringLiteral("/pelmora-1-2-0.jpg")));
        desktop().show(QStringLiteral("HDMI-1"), userPicture(QStringLiteral("new.jpg")));
        QVERIFY(finish(WallpaperFiles::ourWallpaperShowing()));
        // DP-2 shows nothing, so its entry becomes a part with a null picture.
        finish(WallpaperFiles::rememberOriginalWallpapers(originals()));
        // An earlier version's entry of a screen that is not there stays as it was; that of a
        // screen showing our file becomes the settings that show its picture.
        QCOMPARE(WallpaperFiles::originalWallpapers(originals()),
                 (QHash<QString, WallpaperFiles::SavedScreen>{
                     {QStringLiteral("Gone-1"), {{}, QStringLiteral("file:///old.jpg")}},
                     {QStringLiteral("DP-1"), savedPicture(QUrl(QStringLiteral("file:///before.jpg")))},
                     {QStringLiteral("HDMI-1"), savedPicture(userPicture(QStringLiteral("new.jpg")))},
                     {QStringLiteral("DP-2"), {{{QStringLiteral("picture"), QJsonObject{{QStringLiteral("picture"), QJsonValue::Null}}}}, std::nullopt}}}));

        // A value that is neither text nor a part object makes the whole record unreadable, so it
        // reads as empty.
        m_fakes.settings->setValue(recordKey, QStringLiteral(R"({"DP-1": 3})"));
        QVERIFY(WallpaperFiles::originalWallpapers(originals()).isEmpty());
    }

    void restore_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QStringList>("expected"); // per screen: a user picture's name, or "default"

        // With no record every screen goes back to the desktop's default.
        QTest::newRow("no record") << QJsonObject() << QStringList{"default", "default", "default"};
        QTest::newRow("each its own") << QJsonObject{{"DP-1", userPicture("a.jpg").toString()}, {"HDMI-1", userPicture("b.jpg").toString()}, {"DP-2", userPicture("c.jpg").toString()}}
                                      << QStringList{"a.jpg", "b.jpg", "c.jpg"};
        // A screen missing from the record takes the picture of a screen that is in it.
        QTest::newRow("screens added later") << QJsonObject{{"HDMI-1", userPicture("b.jpg").toString()}}
                                             << QStringList{"b.jpg", "b.jpg", "b.jpg"};
        // Entries of screens no longer present still give their picture to the screens that are.
        QTest::newRow("only screens gone") << QJsonObject{{"VGA-1", userPicture("v.jpg").toString()}}
                                           << QStringList{"v.jpg", "v.jpg", "v.jpg"};
        // An entry that is no usable URL gives its own screen the default, while the others still
        // find b.jpg.
        QTest::newRow("unusable entry") << QJsonObject{{"DP-1", "not a url"}, {"HDMI-1", userPicture("b.jpg").toString()}}
                                        << QStringList{"default", "b.jpg", "b.jpg"};
        // One value that is not text rejects the whole record.
        QTest::newRow("not all text") << QJsonObject{{"DP-1", userPicture("a.jpg").toString()}, {"HDMI-1", 4}}
                                      << QStringList{"default", "default", "default"};
        // As an earlier version saved it: the URL text decoded, a space standing as it is.
        QTest::newRow("earlier record, a space") << QJsonObject{{"DP-1", "file:///home/user/Pictures/my picture.jpg"}}
                                                 << QStringList{"my picture.jpg", "my picture.jpg", "my picture.jpg"};
        // The current form: per screen, a part "picture" whose "picture" setting holds the URL.
        const auto parts = [](const QJsonValue &picture) { return QJsonObject{{"picture", QJsonObject{{"picture", picture}}}}; };
        // A null picture setting restores the default for HDMI-1, and DP-2, with no entry, takes
        // a.jpg.
        QTest::newRow("parts") << QJsonObject{{"DP-1", parts(userPicture("a b.jpg").toString(QUrl::FullyEncoded))}, {"HDMI-1", parts(QJsonValue::Null)}}
                               << QStringList{"a b.jpg", "default", "a b.jpg"};
        QTest::newRow("parts and an earlier entry") << QJsonObject{{"DP-1", parts(userPicture("a.jpg").toString())}, {"DP-2", userPicture("c.jpg").toString()}}
                                                    << QStringList{"a.jpg", "a.jpg", "c.jpg"};
        // A part whose value is not an object is not read, so every screen gets the default.
        QTest::newRow("a part of another shape") << QJsonObject{{"DP-1", QJsonObject{{"picture", "file:///a.jpg"}}}}
                                                 << QStringList{"default", "default", "default"};
    }

    void restore()
    {
        QFETCH(QJsonObject, record);
        QFETCH(QStringList, expected);
        QVERIFY(set(7));
        setRecord(record);
        finish(WallpaperFiles::restoreOriginalWallpapers(originals()));
        for (int i = 0; i < 3; ++i) {
            const QUrl want = expected[i] == u"default" ? FakeDesktopPictures::defaultPicture() : userPicture(expected[i]);
            QCOMPARE(desktop().shown(m_three[i].name), want);
        }
        // After a full restore the record is removed and our files no longer show.
        QVERIFY(!m_fakes.settings->contains(recordKey));
        QVERIFY(!finish(WallpaperFiles::ourWallpaperShowing()));
    }

    void turningOffTwiceKeepsTheUsersPictures()
    {
        showUserPictures();
        QVERIFY(set(7));
        finish(WallpaperFiles::restoreOriginalWallpapers(originals()));
        desktop().show(QStringLiteral("DP-1"), userPicture(QStringLiteral("chosen-since.jpg")));
        desktop().log.clear();
        // With the record gone, a second turning off asks the desktop nothing, so a picture chosen
        // since stays.
        finish(WallpaperFiles::restoreOriginalWallpapers(originals()));
        QCOMPARE(desktop().log, QStringList());
        QCOMPARE(desktop().shown(QStringLiteral("DP-1")), userPicture(QStringLiteral("chosen-since.jpg")));
        QCOMPARE(desktop().shown(QStringLiteral("HDMI-1")), userPicture(QStringLiteral("HDMI-1.jpg")));
    }

    void recordIsFullyEncoded()
    {
        // A space and a '#' change the URL's meaning unless encoded, so the record must hold %20
        // and %23.
        const QUrl spaced = userPicture(QStringLiteral("my picture #1.jpg"));
        desktop().show(QStringLiteral("DP-1"), spaced);
        QVERIFY(set(7));
        const QString record = m_fakes.settings->stringValue(recordKey);
        QVERIFY2(record.contains(QStringLiteral("my%20picture%20%231.jpg")), qPrintable(record));
        // The fake desktop takes only fully encoded URL texts back.
        finish(WallpaperFiles::restoreOriginalWallpapers(originals()));
        QCOMPARE(desktop().shown(QStringLiteral("DP-1")), spaced);
    }

    void aPictureSetByHandWhileRunningIsKept()
    {
        showUserPictures();
        QVERIFY(set(7));
        // The user picks a picture for DP-1; the next set saves it, not the one from before.
        desktop().show(QStringLiteral("DP-1"), userPicture(QStringLiteral("by hand.jpg")));
        m_fakes.clock->advance(60s);
        QVERIFY(set(8));
        QCOMPARE(WallpaperFiles::originalWallpapers(originals()).value(QStringLiteral("DP-1")), savedPicture(userPicture(QStringLiteral("by hand.jpg"))));
        desktop().show(QStringLiteral("HDMI-1"), userPicture(QStringLiteral("by hand too.jpg")));
        desktop().log.clear();
        finish(WallpaperFiles::restoreOriginalWallpapers(originals()));
        // HDMI-1 no longer shows our file, so the restore passes it by and restores only DP-1 and
        // DP-2.
        QCOMPARE(desktop().log, (QStringList{QStringLiteral("restore DP-1 by hand.jpg"), QStringLiteral("restore DP-2 DP-2.jpg")}));
        QCOMPARE(desktop().shown(QStringLiteral("HDMI-1")), userPicture(QStringLiteral("by hand too.jpg")));
    }

    void failedRestoreKeepsTheRecord()
    {
        showUserPictures();
        QVERIFY(set(7));
        desktop().failRestoresOn.insert(QStringLiteral("HDMI-1"));
        // Both a restore and a reset fail on HDMI-1, so that screen keeps our file.
        desktop().failResetsOn.insert(QStringLiteral("HDMI-1"));
        finish(WallpaperFiles::restoreOriginalWallpapers(originals()));
        QCOMPARE(desktop().shown(QStringLiteral("DP-1")), userPicture(QStringLiteral("DP-1.jpg")));
        // One screen left over keeps the whole record.
        QVERIFY(m_fakes.settings->contains(recordKey));

        // Turned off again once the desktop takes pictures: only the screen left over changes.
        desktop().failRestoresOn.clear();
        desktop().failResetsOn.clear();
        desktop().log.clear();
        finish(WallpaperFiles::restoreOriginalWallpapers(originals()));
        // DP-1 no longer shows our file, so the second run touches HDMI-1 alone and then drops the
        // record.
        QCOMPARE(desktop().log, (QStringList{QStringLiteral("restore HDMI-1 HDMI-1.jpg")}));
        QVERIFY(!m_fakes.settings->contains(recordKey));

        // A screen whose desktop cannot be read keeps the record too.
        QVERIFY(set(8));
        // A screen that cannot be read back counts as not restored, and the record stays.
        desktop().failReadsOn.insert(QStringLiteral("DP-2"));
        finish(WallpaperFiles::restoreOriginalWallpapers(originals()));
        QCOMPARE(desktop().shown(QStringLiteral("DP-1")), userPicture(QStringLiteral("DP-1.jpg")));
        QVERIFY(m_fakes.settings->contains(recordKey));
    }

    void desktopThatCannotTellGivesBackOnlyTheScreensWeSet()
    {
        // This desktop cannot say what it shows, so screens are noted as they are set and reset to
        // the default on restore.
        desktop().canRead = false;
        const QList<WallpaperFiles::ScreenImage> red = images(7, {Qt::red});
        // Two sets of one screen each: the noted screens add up to DP-1 and DP-2.
        QVERIFY(finish(WallpaperFiles::setScreenImages(m_sets.newSet(), m_three.mid(0, 1), red, originals())));
        QVERIFY(finish(WallpaperFiles::setScreenImages(m_sets.newSet(), m_three.mid(2, 1), red, originals())));
        desktop().log.clear();
        finish(WallpaperFiles::restoreOriginalWallpapers(originals()));
        // HDMI-1 was never set and is left alone.
        QCOMPARE(desktop().log, (QStringList{QStringLiteral("reset DP-1"), QStringLiteral("reset DP-2")}));
        QVERIFY(!m_fakes.settings->contains(recordKey));

        // An earlier version left an empty record after any set: every screen goes back.
        m_fakes.settings->setValue(recordKey, QStringLiteral("{}"));
        desktop().log.clear();
        finish(WallpaperFiles::restoreOriginalWallpapers(originals()));
        // The empty record names no screen, and every screen is reset.
        QCOMPARE(desktop().log, (QStringList{QStringLiteral("reset DP-1"), QStringLiteral("reset HDMI-1"), QStringLiteral("reset DP-2")}));
    }
};

PELMORA_TEST_MAIN(QGuiApplication, TestWallpaperFiles)
#include "tst_WallpaperFiles.moc"
