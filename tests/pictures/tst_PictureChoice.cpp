/*
 * Qt Test cases for choosing the picture to show: counting local days, the picture of the day,
 * photos from a folder, works of chosen artists, and the weather words and scores that rank
 * paintings. They also cover the order in which choose and WeatherModel try these sources.
 * initTestCase fixes the local zone to Europe/Berlin and the catalog folder, and every expected id
 * and artist comes from that catalog. init installs a fresh clock and settings store before each
 * test and sets the clock to midJune, which is day 165 at 14:00 local. Rows that do not set their
 * own time rely on that.
 */
#include "FakeClock.h"
#include "MemorySettingsStore.h"
#include "TestSupport.h"
#include "model/WeatherModel.h"
#include "pictures/Gallery.h"
#include "pictures/ImageCache.h"
#include "pictures/PhotoFolder.h"
#include "pictures/PictureChoice.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <cmath>
#include <filesystem>

using WeatherMatch::Now;

Q_DECLARE_METATYPE(Now)
Q_DECLARE_METATYPE(std::optional<Now>)
Q_DECLARE_METATYPE(ChoiceInputs)

namespace {

// Builds a time in the process's local zone, which initTestCase sets to Europe/Berlin, so rows
// written with it are Berlin wall-clock times; the hour defaults to noon.
QDateTime local(int year, int month, int day, int hour = 12, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

// 15 June 2026, 14:00 in Berlin: day 165, the hour 14.
const QDateTime midJune = QDateTime(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);

// A painting carrying only an id and the three match words, so its score depends on sky, light and
// season alone. The ids in scored are the code units of the letters, which pickPainting turns back
// into letters.
Painting tagged(qint64 id, const QString &sky, const QString &light, const QString &season)
{
    Painting painting;
    painting.id = id;
    painting.sky = sky;
    painting.light = light;
    painting.season = season;
    return painting;
}

// Against a clear summer day these score 9.5, 8, 8, 7 and 0.9.
const QHash<QChar, Painting> scored = {
    {u'A', tagged('A', "clear", "day", "summer")}, {u'B', tagged('B', "clear", "day", "")},
    {u'C', tagged('C', "clear", "golden", "summer")}, {u'D', tagged('D', "clear", "day", "spring")},
    {u'E', tagged('E', "", "", "")},
};

// An overview with only the current weather code and day flag set; wind speed, days and the rest
// keep their defaults until a test fills them in.
Overview weather(int code, bool isDay)
{
    Overview overview;
    overview.current.weatherCode = code;
    overview.current.isDay = isDay;
    return overview;
}

// Creates an empty file or truncates an existing one; the listing tests look only at names. A
// failing QVERIFY here returns from this helper alone, so the test is marked failed but the caller
// carries on.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

// m_fakes is replaced in init, so every test starts from a fresh settings store and a clock at
// midJune.
class TestPictureChoice : public QObject
{
    Q_OBJECT

    Fakes m_fakes{};

    // -1 when nothing is chosen.
    static qint64 chosenID(const WeatherModel &model, qint64 offset)
    {
        // Maps no choice to -1 so that sequences of picks compare as plain numbers.
        const std::optional<Painting> painting = model.choosePicture(offset);
        return painting ? painting->id : -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set once for the whole run: every local() time and every local-day count below is read
        // in this zone.
        setLocalTimeZone("Europe/Berlin");
        // The expected ids (paintings 1 to 5, photos 11 to 13) and the artists a1, a2, a3 and p1
        // in the rows come from this catalog folder.
        Gallery::setCatalogFolder(QStringLiteral(PELMORA_FIXTURES_DIR "/catalogs/choice"));
    }

    void init()
    {
        // installFakes swaps in a new clock and store each time; day 165 and local hour 14 from
        // midJune are what several tests below count on.
        m_fakes = installFakes();
        m_fakes.clock->set(midJune);
    }

    void dayIndexCountsLocalDays_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<qint64>("day");
        QTest::newRow("epoch") << local(2026, 1, 1, 0, 0) << qint64(0);
        QTest::newRow("end of the first day") << local(2026, 1, 1, 23, 59, 59) << qint64(0);
        QTest::newRow("second day") << local(2026, 1, 2, 0, 0) << qint64(1);
        // 23:30 UTC is 00:30 on 2 January in Berlin winter time, so the count is already day 1.
        QTest::newRow("already the 2nd in Berlin") << QDateTime(QDate(2026, 1, 1), QTime(23, 30), Qt::UTC) << qint64(1);
        // Before 1 January the rows expect counting toward zero: one second into 31 December is
        // still day 0, day -1 starts only at 31 December's midnight, and noon on 30 December is
        // still -1.
        QTest::newRow("last day before, after midnight") << local(2025, 12, 31, 0, 0, 1) << qint64(0);
        QTest::newRow("a whole day before") << local(2025, 12, 31, 0, 0) << qint64(-1);
        QTest::newRow("30 December") << local(2025, 12, 30, 12, 0) << qint64(-1);
        // Local wall-clock time counts, so the hour lost when the clocks went forward does not
        // pull 00:30 on 30 March back to day 87.
        QTest::newRow("after the clocks went forward") << local(2026, 3, 30, 0, 30) << qint64(88);
        // 12:00 UTC is 14:00 Berlin summer time, and 1 January to 15 June is 31 + 28 + 31 + 30 +
        // 31 + 14 = 165 days.
        QTest::newRow("mid June") << midJune << qint64(165);
    }

    void dayIndexCountsLocalDays()
    {
        QFETCH(QDateTime, now);
        QFETCH(qint64, day);
        m_fakes.clock->set(now);
        QCOMPARE(dayIndex(), day);
    }

    // The entry is reduced modulo the number of pictures in the pool and negative results wrap
    // into range: day 0, index 0 is entry 0, painting 1.
    void pictureOfTheDay_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<qint64>("index");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("id");
        // Five paintings (1 to 5) and three photos (11 to 13); entry d × 211 + i × 37.
        QTest::newRow("epoch") << local(2026, 1, 1) << qint64(0) << 0 << qint64(1);
        // Day 1: 211 mod 5 = 1, the second painting, id 2.
        QTest::newRow("next day") << local(2026, 1, 2) << qint64(0) << 0 << qint64(2);
        QTest::newRow("next index") << local(2026, 1, 1) << qint64(1) << 0 << qint64(3);
        // 30 December is day -1: -211 mod 5 wraps to 4, the last painting, id 5.
        QTest::newRow("day before wraps from the end") << local(2025, 12, 30) << qint64(0) << 0 << qint64(5);
        // -37 mod 5 wraps to 3, id 4.
        QTest::newRow("negative index wraps") << local(2026, 1, 1) << qint64(-1) << 0 << qint64(4);
        // Kind 1 draws from the three photos: 37 mod 3 = 1, id 12.
        QTest::newRow("photos") << local(2026, 1, 1) << qint64(1) << 1 << qint64(12);
        // Kind 2 pools all eight, paintings first: 37 mod 8 = 5 is one past the five paintings, so
        // the first photo, id 11.
        QTest::newRow("both: past the paintings") << local(2026, 1, 1) << qint64(1) << 2 << qint64(11);
        // Kind 7 falls back to the paintings: 37 mod 5 = 2, id 3.
        QTest::newRow("unknown kind: paintings") << local(2026, 1, 1) << qint64(1) << 7 << qint64(3);
    }

    void pictureOfTheDay()
    {
        QFETCH(QDateTime, now);
        QFETCH(qint64, index);
        QFETCH(int, kind);
        QFETCH(qint64, id);
        m_fakes.clock->set(now);
        QCOMPARE(::pictureOfTheDay(index, kind)->id, id);
    }

    void ownPhotosInFileNameOrder()
    {
        m_fakes.clock->set(local(2026, 1, 1));
        QTemporaryDir folder;
        // Only the four names with image extensions count, in any letter case; c.txt and the
        // folder named e.jpg are skipped, while the hidden .f.jpeg is kept.
        for (const char *name : {"B.jpg", "a.PNG", "c.txt", "d.TIFF", ".f.jpeg"})
            touch(folder.filePath(QString::fromLatin1(name)));
        // A folder is not a photo, whatever its name.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("e.jpg")));
        QStringList titles;
        // On day 0, index i takes photo i mod 4 of the sorted list, so index 4 wraps back to .f;
        // the title is the complete base name, so .f.jpeg gives .f.
        for (qint64 index = 0; index < 5; ++index)
            titles.append(pickOwnPhoto(folder.path(), index)->title);
        // Plain character order: dot, then capitals, then small letters.
        QCOMPARE(titles, (QStringList{".f", "B", "a", "d", ".f"}));

        // The day moves the choice on by one; a negative index wraps.
        m_fakes.clock->set(local(2026, 1, 2));
        // Day 1: (1 + 0) mod 4 = 1 gives B, and (1 - 2) = -1 wraps to 3, giving d.
        QCOMPARE(pickOwnPhoto(folder.path(), 0)->title, QStringLiteral("B"));
        QCOMPARE(pickOwnPhoto(folder.path(), -2)->title, QStringLiteral("d"));

        // (1 + 1) mod 4 = 2 is a.PNG. The whole painting is compared, which fixes its id, title,
        // credit, URL and photo flag, with every other field left at its default.
        const Painting photo = *pickOwnPhoto(folder.path(), 1);
        const QString path = folder.filePath(QStringLiteral("a.PNG"));
        Painting expected;
        expected.id = ownPhotoID(path);
        expected.title = QStringLiteral("a");
        expected.artist = QStringLiteral("Your photo");
        expected.url = QUrl::fromLocalFile(path);
        expected.isPhoto = true;
        QCOMPARE(photo, expected);
        QCOMPARE(photo.creditLine(), QStringLiteral("Your photo"));

        // A folder with no image and a path that does not exist both give no photo rather than an
        // error.
        QTemporaryDir empty;
        touch(empty.filePath(QStringLiteral("notes.txt")));
        QVERIFY(!pickOwnPhoto(empty.path(), 0));
        QVERIFY(!pickOwnPhoto(empty.filePath(QStringLiteral("absent")), 0));
    }

    void ownPhotosOnlyInFormatsAReaderDecodes()
    {
        // Phones save HEIC, which only an optional image plugin decodes.
        const bool heicReader = QImageReader::supportedImageFormats().contains("heic");
        // photoFormats follows the image readers of the running Qt, so the test holds with and
        // without a HEIC plugin.
        QCOMPARE(photoFormats().contains("heic"), heicReader);
        QTemporaryDir folder;
        touch(folder.filePath(QStringLiteral("IMG_0001.HEIC")));
        touch(folder.filePath(QStringLiteral("IMG_0002.webp")));
        // Only HEIC and webp files exist: a photo is found exactly when HEIC decodes, so without a
        // HEIC reader the webp file alone gives no photo.
        QCOMPARE(pickOwnPhoto(folder.path(), 0).has_value(), heicReader);
        touch(folder.filePath(QStringLiteral("IMG_0003.JPG")));
        QStringList titles;
        // At day 165, with at most two photos listed, indices 0 and 1 cover them all whichever
        // comes first; IMG_0001 appears only when HEIC decodes.
        for (qint64 index = 0; index < 2; ++index)
            titles.append(pickOwnPhoto(folder.path(), index)->title);
        QCOMPARE(titles.contains(QStringLiteral("IMG_0001")), heicReader);
        QVERIFY(titles.contains(QStringLiteral("IMG_0003")));
    }

    // The ids are compared against fixed numbers, so they must come from the path alone with no
    // per-process seed; the second path has a non-ASCII name, and the third check shows letter
    // case matters.
    void ownPhotoIDsAreFixed()
    {
        // The same in every process and on every launch: these values must never change.
        QCOMPARE(ownPhotoID(QStringLiteral("/home/me/Pictures/B.jpg")), Q_INT64_C(2139792348850405271));
        QCOMPARE(ownPhotoID(QStringLiteral("/home/me/Pictures/Été.jpg")), Q_INT64_C(3508345109966180207));
        QVERIFY(ownPhotoID(QStringLiteral("/home/me/Pictures/a.jpg")) != ownPhotoID(QStringLiteral("/home/me/Pictures/A.jpg")));
    }

    // The folder's listing is kept from one choice to the next, and made again on a worker once the
    // watcher sees the folder change.
    void thePhotoFolderIsListedOncePerChange()
    {
        QTemporaryDir folder;
        const std::string path = folder.path().toStdString();
        touch(folder.filePath(QStringLiteral("a.jpg")));
        // Changed well before it is listed: a change after the listing gives the folder another time.
        const auto earlier = std::filesystem::last_write_time(path) - std::chrono::hours(1);
        std::filesystem::last_write_time(path, earlier);
        const auto titles = [](const QList<OwnPhoto> &photos) {
            QStringList names;
            for (const OwnPhoto &photo : photos)
                names.append(QFileInfo(photo.path).completeBaseName());
            return names;
        };
        PhotoFolder photos;
        QVERIFY(!photos.isCurrent(folder.path()));
        // finish waits for the listing; before it isCurrent is false for this path, and afterwards
        // photos() answers from the kept listing.
        finish(photos.list(folder.path()));
        QVERIFY(photos.isCurrent(folder.path()));
        QCOMPARE(titles(photos.photos(folder.path())), QStringList{"a"});

        // A photo added behind the folder's time: the listing kept stands until the watcher's turn.
        touch(folder.filePath(QStringLiteral("b.jpg")));
        // Setting the time back again keeps the folder's time from revealing the new file, so only
        // the watcher can bring b.jpg in.
        std::filesystem::last_write_time(path, earlier);
        // Right after the write the kept listing still answers; QTRY_COMPARE then spins the event
        // loop until the watcher's new listing has arrived.
        QCOMPARE(titles(photos.photos(folder.path())), QStringList{"a"});
        QTRY_COMPARE(titles(photos.photos(folder.path())), (QStringList{"a", "b"}));
        QVERIFY(photos.isCurrent(folder.path()));
    }

    void worksOfChosenArtists_data()
    {
        QTest::addColumn<QStringList>("artists");
        QTest::addColumn<std::optional<Now>>("now");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<qint64>>("expected"); // for the indices 0, 1, 2 and -1
        const std::optional<Now> none;
        // Ada has paintings 1 and 3 and photo 13.
        QTest::newRow("by day, both catalogs") << QStringList{"a1"} << none << 2 << QList<qint64>{1, 3, 13, 13};
        // Kind 0 keeps only the paintings, [1, 3]: index 2 wraps to 1 and -1 to 3.
        QTest::newRow("by day, paintings") << QStringList{"a1"} << none << 0 << QList<qint64>{1, 3, 1, 3};
        // A stormy night ranks a1's works 13, 3, 1, and the indices walk that ranking with the
        // same wrap.
        QTest::newRow("stormy night puts the storm first")
            << QStringList{"a1"} << std::optional(Now{"storm", "night", "summer"}) << 2 << QList<qint64>{13, 3, 1, 1};
        // Both a2 works score alike, so the ranking keeps catalog order and alternates 2, 5.
        QTest::newRow("equal scores keep the catalog order")
            << QStringList{"a2"} << std::optional(Now{"clear", "day", "spring"}) << 2 << QList<qint64>{2, 5, 2, 5};
        // Works of several artists merge into one list, [4, 11, 12].
        QTest::newRow("two artists") << QStringList{"a3", "p1"} << none << 2 << QList<qint64>{4, 11, 12, 12};
        // No artist, or no work by the named ones, gives no pick at all, which lets the caller
        // fall through to the next source.
        QTest::newRow("nobody chosen") << QStringList{} << none << 2 << QList<qint64>{};
        QTest::newRow("unknown artist") << QStringList{"zz"} << std::optional(Now{"clear", "day", "spring"}) << 2
                                        << QList<qint64>{};
    }

    void worksOfChosenArtists()
    {
        QFETCH(QStringList, artists);
        QFETCH(std::optional<Now>, now);
        QFETCH(int, kind);
        QFETCH(QList<qint64>, expected);
        m_fakes.clock->set(local(2026, 1, 1));
        // pickFromArtists takes a set, so repeated names collapse.
        const QSet<QString> set(artists.cbegin(), artists.cend());
        QList<qint64> chosen;
        // A call that gives nothing adds nothing, so an empty expected list means every one of the
        // four indices gave nothing.
        for (qint64 index : {0, 1, 2, -1}) {
            if (const auto work = pickFromArtists(set, now, index, kind))
                chosen.append(work->id);
        }
        QCOMPARE(chosen, expected);
    }

    void skyAffinity_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<double>("affinity");
        QTest::newRow("same") << "fog" << "fog" << 1.0;
        // A picture without a sky word still gets a small share against the clear weather here.
        QTest::newRow("empty picture sky") << "" << "clear" << 0.15;
        QTest::newRow("clear in snow") << "clear" << "snow" << 0.0;
        QTest::newRow("partly for clear") << "partly" << "clear" << 0.7;
        QTest::newRow("clear for partly") << "clear" << "partly" << 0.7;
        QTest::newRow("storm for partly") << "storm" << "partly" << 0.0;
        QTest::newRow("overcast for fog") << "overcast" << "fog" << 0.7;
        // The table is not symmetric: a fog picture fits overcast weather less than an overcast
        // picture fits fog, and likewise for snow and overcast.
        QTest::newRow("fog for overcast") << "fog" << "overcast" << 0.6;
        QTest::newRow("overcast for snow") << "overcast" << "snow" << 0.4;
        QTest::newRow("snow for overcast") << "snow" << "overcast" << 0.0;
        QTest::newRow("wind for rain") << "wind" << "rain" << 0.3;
        // Words outside the table score 0, as an outright mismatch does.
        QTest::newRow("unknown words") << "hail" << "clear" << 0.0;
    }

    void skyAffinity()
    {
        QFETCH(QString, picture);
        QFETCH(QString, wanted);
        QFETCH(double, affinity);
        QCOMPARE(WeatherMatch::skyAffinity(picture, wanted), affinity);
    }

    // Read together, the rows fit 6 × sky affinity plus light and season terms. Matching day light
    // adds 2, a day picture at night takes 2, and golden against day, or an empty light at golden
    // hour, adds 0.5. A matching season adds 1.5, a neighbouring one takes 1 and the opposite one
    // 2.5. The worked example is 6 × 0.7 + 2 + 1.5 = 7.7, and no words give 6 × 0.15 = 0.9.
    void matchScore_data()
    {
        QTest::addColumn<QStringList>("picture"); // sky, light, season
        QTest::addColumn<Now>("now");
        QTest::addColumn<double>("score");
        const Now clearSummerDay{"clear", "day", "summer"};
        QTest::newRow("worked example") << QStringList{"partly", "day", "summer"} << clearSummerDay << 7.7;
        QTest::newRow("no words, day") << QStringList{"", "", ""} << clearSummerDay << 0.9;
        QTest::newRow("no words, night") << QStringList{"", "", ""} << Now{"rain", "night", "autumn"} << 0.9;
        QTest::newRow("no words, golden") << QStringList{"", "", ""} << Now{"rain", "golden", "autumn"} << 1.4;
        QTest::newRow("day picture at night") << QStringList{"clear", "day", ""} << Now{"clear", "night", "spring"} << 4.0;
        QTest::newRow("golden picture by day") << QStringList{"clear", "golden", ""} << clearSummerDay << 6.5;
        QTest::newRow("other season") << QStringList{"", "", "autumn"} << clearSummerDay << -0.1;
        QTest::newRow("winter picture in summer") << QStringList{"", "", "winter"} << clearSummerDay << -1.6;
        QTest::newRow("summer picture in winter") << QStringList{"", "", "summer"} << Now{"snow", "night", "winter"} << -1.6;
    }

    void matchScore()
    {
        QFETCH(QStringList, picture);
        QFETCH(Now, now);
        QFETCH(double, score);
        // QCOMPARE on doubles is a fuzzy comparison, so sums such as 6 × 0.7 + 3.5 match 7.7
        // despite rounding.
        QCOMPARE(WeatherMatch::matchScore(picture[0], picture[1], picture[2], now), score);
    }

    void pickPainting_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<qint64>("poolSize");
        QTest::addColumn<QString>("picks"); // for the seeds -1 to 4
        // A 9.5, C and B 8 (exactly 1.5 below, C first in the list), D 7, E 0.9.
        QTest::newRow("near-best run of three") << "DECAB" << qint64(8) << "BACBAC";
        // D is 2.5 below A, so A stands alone and the pool is the full ranking A, D, E; seed -1
        // wraps to E.
        QTest::newRow("lone winner: the first of all") << "EDA" << qint64(8) << "EADEAD";
        // Cut to two, the run is A, C.
        QTest::newRow("run cut to the pool size") << "DECAB" << qint64(2) << "CACACA";
        // The full ranking cut to two is A, D.
        QTest::newRow("lone winner, small pool") << "EDA" << qint64(2) << "DADADA";
        QTest::newRow("a single picture") << "E" << qint64(8) << "EEEEEE";
    }

    void pickPainting()
    {
        QFETCH(QString, list);
        QFETCH(qint64, poolSize);
        QFETCH(QString, picks);
        QList<Painting> paintings;
        for (QChar name : list)
            paintings.append(scored[name]);
        QString chosen;
        for (qint64 seed = -1; seed <= 4; ++seed)
            chosen.append(QChar(char16_t(WeatherMatch::pickPainting(paintings, {"clear", "day", "summer"}, seed, poolSize)->id)));
        QCOMPARE(chosen, picks);
        // An empty list gives no painting, whatever the seed and pool size.
        QVERIFY(!WeatherMatch::pickPainting({}, {"clear", "day", "summer"}, 0, 8));
    }

    void describesTheWeather_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("windSpeed"); // NaN: none given
        QTest::addColumn<double>("gust");      // NaN: no quarter-hour slots
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<double>("latitude"); // NaN: no location
        QTest::addColumn<Now>("expected");
        // NaN marks a column the row leaves unset; the test checks isnan before filling in each
        // field.
        const double none = std::nan("");
        const QDateTime june = local(2026, 6, 15);
        const auto sky = [&](const char *word) { return Now{word, "day", "summer"}; };
        // Sky words follow the row names: clear, partly, fog, rain for drizzle and showers, snow,
        // storm, and overcast for a code the mapping does not know.
        QTest::newRow("clear") << 1 << none << none << june << none << sky("clear");
        QTest::newRow("partly") << 2 << none << none << june << none << sky("partly");
        QTest::newRow("fog") << 48 << 10.0 << none << june << none << sky("fog");
        QTest::newRow("drizzle") << 51 << none << none << june << none << sky("rain");
        QTest::newRow("showers") << 81 << none << none << june << none << sky("rain");
        QTest::newRow("snow showers") << 86 << none << none << june << none << sky("snow");
        QTest::newRow("thunderstorm") << 96 << none << none << june << none << sky("storm");
        QTest::newRow("unknown code") << 50 << none << none << june << none << sky("overcast");
        // Rain and snow keep their word in any wind, while clear, overcast and fog give way to
        // wind in the rows below.
        QTest::newRow("rain in a gale stays rain") << 61 << 60.0 << none << june << none << sky("rain");
        QTest::newRow("snow in a gale stays snow") << 73 << 90.0 << 90.0 << june << none << sky("snow");
        QTest::newRow("gusts make wind") << 3 << 30.0 << 60.0 << june << none << sky("wind");
        // A gust of 57 in the current slot is not enough, and the 100 of the slot 15 minutes later
        // does not count either.
        QTest::newRow("gusts just short") << 3 << 30.0 << 57.0 << june << none << sky("overcast");
        // A wind speed of 40 is enough on its own, with no slots given.
        QTest::newRow("wind at the threshold") << 1 << 40.0 << none << june << none << sky("wind");
        QTest::newRow("fog in wind") << 45 << 45.0 << 10.0 << june << none << sky("wind");
        // Seasons go by the local month and the hemisphere: January is winter in the north and
        // summer in the south, and April is autumn in the south. Latitude 0 counts as north, and
        // with no location the June rows read summer.
        QTest::newRow("January in the north") << 0 << none << none << local(2026, 1, 10) << 52.5
                                              << Now{"clear", "day", "winter"};
        QTest::newRow("January in the south") << 0 << none << none << local(2026, 1, 10) << -33.9
                                              << Now{"clear", "day", "summer"};
        QTest::newRow("April in the south") << 0 << none << none << local(2026, 4, 10) << -33.9
                                            << Now{"clear", "day", "autumn"};
        QTest::newRow("January on the equator") << 0 << none << none << local(2026, 1, 10) << 0.0
                                                << Now{"clear", "day", "winter"};
        // 23:30 UTC on 28 February is already 1 March in Berlin, so the local month gives spring.
        QTest::newRow("March already in Berlin") << 0 << none << none << QDateTime(QDate(2026, 2, 28), QTime(23, 30), Qt::UTC)
                                                 << none << Now{"clear", "day", "spring"};
    }

    void describesTheWeather()
    {
        QFETCH(int, code);
        QFETCH(double, windSpeed);
        QFETCH(double, gust);
        QFETCH(QDateTime, at);
        QFETCH(double, latitude);
        QFETCH(Now, expected);
        Overview overview = weather(code, true);
        if (!std::isnan(windSpeed))
            overview.current.windSpeed = windSpeed;
        QList<ForecastSlot> slots;
        if (!std::isnan(gust))
            slots = {{at, 0, code, gust}, {at.addSecs(900), 0, code, 100}};
        std::optional<Coordinate> location;
        if (!std::isnan(latitude))
            location = Coordinate{latitude, 13.4};
        QCOMPARE(WeatherMatch::describe(overview, slots, location, at), expected);
    }

    void goldenHourNearTheSun_data()
    {
        QTest::addColumn<int>("sunriseMinutes"); // from now; 0: none given
        QTest::addColumn<int>("sunsetMinutes");
        QTest::addColumn<bool>("isDay");
        QTest::addColumn<QString>("light");
        // Times are minutes from 22:00: golden light lasts until an hour after sunset (59 minutes
        // still golden, 60 night) and also comes before sunrise.
        QTest::newRow("59 minutes after sunset") << -600 << -59 << false << "golden";
        QTest::newRow("60 minutes after sunset") << -600 << -60 << false << "night";
        QTest::newRow("half an hour before sunrise") << 30 << 900 << false << "golden";
        QTest::newRow("midday") << -360 << 360 << true << "day";
        // Without a sunrise the day slot gives no golden hour, and 10 minutes after sunset the
        // light still follows the day flag.
        QTest::newRow("sunset only") << 0 << -10 << true << "day";
    }

    void goldenHourNearTheSun()
    {
        QFETCH(int, sunriseMinutes);
        QFETCH(int, sunsetMinutes);
        QFETCH(bool, isDay);
        QFETCH(QString, light);
        const QDateTime at = local(2026, 6, 15, 22, 0);
        Overview overview = weather(0, isDay);
        DaySlot today;
        if (sunriseMinutes)
            today.sunrise = at.addSecs(sunriseMinutes * 60);
        today.sunset = at.addSecs(sunsetMinutes * 60);
        overview.days = {today};
        QCOMPARE(WeatherMatch::describe(overview, {}, std::nullopt, at).light, light);
        // With no day slots at all, the light comes from the day flag alone.
        overview.days.clear();
        QCOMPARE(WeatherMatch::describe(overview, {}, std::nullopt, at).light, isDay ? "day" : "night");
    }

    void modelPictureIndex()
    {
        WeatherModel model(*m_fakes.stored);
        // Without the hourly setting, the index is just the stored offset.
        model.settings().setValue(Keys::paintingOffset, 2);
        QCOMPARE(model.pictureIndex(), qint64(2));
        // The local hour: 14 in Berlin.
        model.settings().setValue(Keys::hourlyPainting, true);
        // 2 + 14 = 16: the local hour at midJune is added to the offset.
        QCOMPARE(model.pictureIndex(), qint64(16));
    }

    void modelWeatherNow()
    {
        WeatherModel model(*m_fakes.stored);
        // Without an overview there is no weather to describe.
        QVERIFY(!model.weatherNow());
        model.setOverview(weather(3, true));
        // A gust of 60 at the current time turns the overcast code into wind, and mid June by day
        // gives day and summer.
        model.setSlots({{midJune, 0, 3, 60}});
        QCOMPARE(model.weatherNow(), std::optional(Now{"wind", "day", "summer"}));
    }

    // The first source with a picture wins: the preview (now only), the photos, the chosen artists,
    // the weather, the day. Day 165, as below; photo 7 is the only readable one of "x" and "y".
    void chooseTakesTheFirstSourceWithAPicture_data()
    {
        // Each row starts from default ChoiceInputs and changes only what its lambda sets; the
        // comma operator chains several assignments in one expression.
        QTest::addColumn<ChoiceInputs>("inputs");
        QTest::addColumn<qint64>("expected");
        const std::optional<Now> storm = Now{"storm", "night", "summer"};
        const QList<OwnPhoto> photos{{QStringLiteral("/p/x.jpg"), 7}, {QStringLiteral("/p/y.jpg"), 8}};
        Painting preview;
        preview.id = 99;
        const auto with = [](auto change) {
            ChoiceInputs inputs;
            change(inputs);
            return inputs;
        };

        // With nothing set the day alone decides: 165 × 211 mod 5 = 0, painting 1.
        QTest::newRow("nothing set: the picture of the day") << ChoiceInputs() << qint64(1);
        // The storm ranks the paintings 4, 3, 1, 2, 5 and entry 1155 + i is taken: 1155 mod 5 = 0
        // gives 4.
        QTest::newRow("the weather") << with([&](auto &in) { in.now = storm; }) << qint64(4);
        // 1156 mod 5 = 1 gives the second in the ranking, 3.
        QTest::newRow("the weather, one on") << with([&](auto &in) { in.now = storm, in.step = in.index = 1; }) << qint64(3);
        // Kind 1 ranks the photographs instead, and 13 heads that ranking.
        QTest::newRow("the weather in the photographs") << with([&](auto &in) { in.now = storm, in.kind = 1; }) << qint64(13);
        QTest::newRow("not matching the weather") << with([&](auto &in) { in.now = storm, in.matchWeather = false; })
                                                  << qint64(1);
        QTest::newRow("chosen artists before the weather")
            << with([&](auto &in) { in.now = storm, in.useMyArtists = true, in.myArtists = {"a1"}; }) << qint64(13);
        QTest::newRow("chosen artists with nothing of theirs")
            << with([&](auto &in) { in.now = storm, in.useMyArtists = true, in.myArtists = {"zz"}; }) << qint64(4);
        QTest::newRow("chosen artists while not used")
            << with([&](auto &in) { in.now = storm, in.myArtists = {"a1"}; }) << qint64(4);
        // Of x and y, y (8) is unreadable, so the one photo left, 7, wins ahead of the artists.
        QTest::newRow("photos before the artists")
            << with([&](auto &in) { in.useMyArtists = true, in.myArtists = {"a1"}, in.usePhotos = true, in.photos = photos,
                                    in.unreadablePhotos = {8}; })
            << qint64(7);
        // Listed photos are passed over unless usePhotos is on.
        QTest::newRow("photos while not used") << with([&](auto &in) { in.photos = photos; }) << qint64(1);
        // When every photo is unreadable the choice falls through; with no weather and no artists,
        // that leaves the picture of the day.
        QTest::newRow("no photo readable") << with([&](auto &in) { in.usePhotos = true, in.photos = photos,
                                                                   in.unreadablePhotos = {7, 8}; })
                                           << qint64(1);
        // A preview outranks even the photos.
        QTest::newRow("the preview before all")
            << with([&](auto &in) { in.artistPreview = preview, in.usePhotos = true, in.photos = photos; }) << qint64(99);
        // With step and index 1 the preview is passed over, and the day takes 165 × 211 + 37 =
        // 34852, whose remainder mod 5 is 2: painting 3.
        QTest::newRow("the preview is for now only")
            << with([&](auto &in) { in.artistPreview = preview, in.step = in.index = 1; }) << qint64(3);
    }

    void chooseTakesTheFirstSourceWithAPicture()
    {
        QFETCH(ChoiceInputs, inputs);
        QFETCH(qint64, expected);
        const std::optional<Painting> chosen = choose(inputs);
        QVERIFY(chosen);
        QCOMPARE(chosen->id, expected);
    }

    // Day 165: the picture of the day is painting 1 at offset 0; a stormy summer night ranks the
    // paintings 4, 3, 1, 2, 5, and the match picks entry 1155 + i of them.
    void modelChoosesSourcesInOrder()
    {
        // Each choosePicture call reads the model's current settings and weather, so a changed
        // setting shows in the next call with nothing else needed.
        WeatherModel model(*m_fakes.stored);
        QCOMPARE(chosenID(model, 0), qint64(1));
        // weather(95, false) is the stormy night the comment above ranks.
        model.setOverview(weather(95, false));
        QCOMPARE(chosenID(model, 0), qint64(4));
        QCOMPARE(chosenID(model, 1), qint64(3));
        // Kind 1 ranks the photos, with 13 first.
        model.settings().setValue(Keys::pictureKind, 1);
        QCOMPARE(chosenID(model, 0), qint64(13));
        model.settings().setValue(Keys::pictureKind, 0);
        model.settings().setValue(Keys::matchWeather, false);
        // With matching off, the day picks again: painting 1.
        QCOMPARE(chosenID(model, 0), qint64(1));
        model.settings().setValue(Keys::matchWeather, true);

        // Chosen artists come before the match, from both catalogs, ordered by the weather.
        model.settings().setValue(Keys::useMyArtists, true);
        model.settings().setValue(Keys::myArtists, QStringLiteral("a1"));
        // Chosen artists win over the match, and 13 heads a1's ranking for the storm.
        QCOMPARE(chosenID(model, 0), qint64(13));
        model.settings().setValue(Keys::matchWeather, false);
        QCOMPARE(chosenID(model, 0), qint64(1)); // day 165 of [1, 3, 13]
        model.settings().setValue(Keys::matchWeather, true);
        model.settings().setValue(Keys::myArtists, QStringLiteral("zz"));
        // zz has no works, so the weather match picks again.
        QCOMPARE(chosenID(model, 0), qint64(4));
        model.settings().setValue(Keys::myArtists, QStringLiteral("a1"));

        // The photo folder comes before the artists, but only when it is set and holds photos.
        model.settings().setValue(Keys::usePhotos, true);
        // usePhotos with no folder set gives no photo, and the artists still win; an empty folder,
        // below, does the same.
        QCOMPARE(chosenID(model, 0), qint64(13));
        QTemporaryDir folder;
        model.settings().setValue(Keys::photoFolder, folder.path());
        QCOMPARE(chosenID(model, 0), qint64(13));
        touch(folder.filePath(QStringLiteral("one.jpg")));
        // A photo in the folder now wins, titled by its base name.
        QCOMPARE(model.choosePicture(0)->title, QStringLiteral("one"));

        // A preview is for the picture shown now only.
        model.toggleMyArtist(Gallery::paintings().value(1).artistID);
        QVERIFY(model.artistPreview().has_value());
        QCOMPARE(model.choosePicture(0), model.artistPreview());
        QCOMPARE(model.choosePicture(1)->title, QStringLiteral("one"));
    }
};

PELMORA_TEST_MAIN(QCoreApplication, TestPictureChoice)
#include "tst_PictureChoice.moc"
