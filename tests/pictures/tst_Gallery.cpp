/*
 * Checks the picture catalogs and the credit line of a work. Private slots run in the order they
 * are declared, so the first test reaches the catalogs before anything else has loaded them. That
 * test checks that concurrent first readers all get one shared load. Later tests check the shipped
 * catalogs, the artist ids saved choices depend on, parsing of fixture files through loadCatalog,
 * and how creditLine builds its text. init installs fresh fakes before each test, and m_fakes
 * keeps the settings store that creditLine reads its host marker from.
 */
#include "MemorySettingsStore.h"
#include "TestSupport.h"
#include "pictures/Gallery.h"

#include <latch>
#include <thread>

namespace {

// The fixture folder comes from a build-time macro; loadCatalog is given a file name, and the
// files are looked up in this folder.
const QString fixtureCatalogs = QStringLiteral(PELMORA_FIXTURES_DIR "/catalogs");
// Sentinel contents put into the output arguments before a load, so a test can tell whether a
// failing load wrote to them.
const QList<Gallery::Artist> untouched = {{QStringLiteral("before"), QStringLiteral("Before")}};
const Gallery::Highlights untouchedHighlights = {{QStringLiteral("before"), QStringLiteral("before")}};

// Keeps list order, so comparing the result checks the order of the works as well as which works
// are present.
QList<qint64> ids(const QList<Painting> &list)
{
    QList<qint64> result;
    for (const Painting &painting : list)
        result.append(painting.id);
    return result;
}

} // namespace

class TestGallery : public QObject
{
    Q_OBJECT

    Fakes m_fakes{};

private Q_SLOTS:
    // Runs before every test function; keeping the returned fakes lets creditLine write to the
    // settings store.
    void init() { m_fakes = installFakes(); }

    // Runs first: nothing has touched the catalogs yet.
    void firstReadsFromManyThreadsShareOneLoad()
    {
        // The latch releases all eight threads together, so each of their first calls can race to
        // trigger the one-time load.
        constexpr int readers = 8;
        std::latch start(readers);
        std::vector<const Painting *> seen(readers);
        std::vector<int> counted(readers);
        std::vector<std::thread> threads;
        for (int i = 0; i < readers; ++i) {
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                // Each thread calls workCounts before photos, so either accessor may be the one
                // that starts the load.
                counted[i] = int(Gallery::workCounts().size());
                // Only the data pointer is kept: equal pointers show every thread got the same
                // loaded list, not a copy loaded separately.
                seen[i] = Gallery::photos().constData();
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        QVERIFY(!Gallery::photos().isEmpty());
        for (int i = 0; i < readers; ++i) {
            // Comparing against a later call also shows that the shared list is not replaced after
            // the first load.
            QCOMPARE(seen[i], Gallery::photos().constData());
            QCOMPARE(counted[i], int(Gallery::workCounts().size()));
        }
    }

    void shippedCatalogsAreSound()
    {
        // The allowed values; an empty field is also accepted and means the work has none.
        const QStringList skies = {"clear", "partly", "overcast", "fog", "rain", "storm", "snow", "wind"};
        const QStringList lights = {"day", "night", "golden"};
        const QStringList seasons = {"spring", "summer", "autumn", "winter"};
        // Shared by both check calls, so a photo whose id repeats a painting's id fails as well.
        QSet<qint64> seenIDs;
        int works = 0;
        // Runs once per catalog: artist ids must be unique within that catalog's artist list, and
        // every work must name one of them.
        const auto check = [&](const QList<Painting> &list, const QList<Gallery::Artist> &artists) {
            QVERIFY(!list.isEmpty());
            QSet<QString> artistIDs;
            for (const Gallery::Artist &artist : artists) {
                QVERIFY2(!artistIDs.contains(artist.id), qPrintable(artist.id));
                QVERIFY(!artist.name.isEmpty());
                artistIDs.insert(artist.id);
            }
            for (const Painting &painting : list) {
                const QByteArray what = QByteArray::number(painting.id);
                // Ids key the picture cache and the saved focus: one id, one picture.
                QVERIFY2(!seenIDs.contains(painting.id), what);
                seenIDs.insert(painting.id);
                QCOMPARE(painting.url.scheme(), QStringLiteral("https"));
                QVERIFY2(!painting.url.host().isEmpty(), what);
                QVERIFY2(artistIDs.contains(painting.artistID), what);
                QVERIFY2(!painting.artist.isEmpty() && !painting.title.isEmpty(), what);
                QVERIFY2(painting.sky.isEmpty() || skies.contains(painting.sky), what);
                QVERIFY2(painting.light.isEmpty() || lights.contains(painting.light), what);
                QVERIFY2(painting.season.isEmpty() || seasons.contains(painting.season), what);
                QVERIFY(!painting.isPhoto);
                // Every artist with a work must have a positive count in workCounts.
                QVERIFY(Gallery::workCounts().value(painting.artistID) > 0);
            }
            works += int(list.size());
        };
        check(Gallery::paintings(), Gallery::paintingArtists());
        check(Gallery::photos(), Gallery::photoArtists());

        // The counts added together must equal the works in both catalogs, so workCounts counts
        // nothing beyond these works.
        int counted = 0;
        for (int count : Gallery::workCounts())
            counted += count;
        QCOMPARE(counted, works);
    }

    // Saved artist choices and favourites hold artist ids: an artist keeps the id the catalogs
    // shipped before, even once a table gives the museum's number.
    void artistsKeepTheirShippedIds()
    {
        QHash<QString, QString> names;
        for (const Gallery::Artist &artist : Gallery::paintingArtists() + Gallery::photoArtists())
            names.insert(artist.id, artist.name);
        QCOMPARE(names.value(QStringLiteral("utagawa-hiroshige")), QStringLiteral("Utagawa Hiroshige"));
        QCOMPARE(names.value(QStringLiteral("katsushika-hokusai")), QStringLiteral("Katsushika Hokusai"));
    }

    // Each row names a fixture file. An empty expected list means the whole file is rejected, so
    // one bad work, such as a missing date or a quoted id, rejects every work in the file. Bad
    // addresses are the exception: only those works are dropped, leaving ids 1, 3 and 9.
    void loadsCatalogFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("valid, in file order") << "Valid" << QList<qint64>{1, 2, 3};
        // Empty, file, resource, hostless, relative and other-scheme addresses are skipped.
        QTest::newRow("only web addresses") << "Addresses" << QList<qint64>{1, 3, 9};
        QTest::newRow("a work without a date") << "MissingDate" << QList<qint64>{};
        QTest::newRow("a null title") << "NullTitle" << QList<qint64>{};
        QTest::newRow("an id in quotes") << "TextId" << QList<qint64>{};
        QTest::newRow("a fractional id") << "FractionId" << QList<qint64>{};
        QTest::newRow("a sky that is a number") << "NumberSky" << QList<qint64>{};
        QTest::newRow("an artist without a name") << "NamelessArtist" << QList<qint64>{};
        QTest::newRow("no works key") << "NoWorks" << QList<qint64>{};
        QTest::newRow("broken JSON") << "Truncated" << QList<qint64>{};
        QTest::newRow("missing file") << "Missing" << QList<qint64>{};
    }

    void loadsCatalogFiles()
    {
        QFETCH(QString, name);
        QFETCH(QList<qint64>, expected);
        QList<Gallery::Artist> artists = untouched;
        Gallery::Highlights highlights = untouchedHighlights;
        QCOMPARE(ids(loadCatalog(name, artists, fixtureCatalogs, &highlights)), expected);
        // A file that fails leaves the artist list and the highlights as they were.
        QCOMPARE(artists == untouched, expected.isEmpty());
        QCOMPARE(highlights == untouchedHighlights, expected.isEmpty());
    }

    void readsEveryField()
    {
        QList<Gallery::Artist> artists;
        Gallery::Highlights highlights;
        // Starts from empty outputs, so what follows is exactly what the Valid fixture gives.
        const QList<Painting> works = loadCatalog(QStringLiteral("Valid"), artists, fixtureCatalogs, &highlights);
        QCOMPARE(works.size(), 3);
        // A highlight that is not an artist id in text is left out, and the file still reads.
        QCOMPARE(highlights, (Gallery::Highlights{{"seas", "b"}}));
        // Duplicate artist ids: the list keeps both, the works take the first name.
        QCOMPARE(artists, (QList<Gallery::Artist>{{"a", "First"}, {"b", "Bea"}, {"a", "Second"}}));
        const Painting first{1, "Morning", "First", "1890", QUrl("https://images.example.org/1.jpg"), "calm", "a",
                             "clear", "day", "spring", false};
        QCOMPARE(works[0], first);
        // A null sky reads as none; an unknown artist id keeps its id but has no name.
        QCOMPARE(works[1].sky, QString());
        QCOMPARE(works[1].light, QStringLiteral("golden"));
        QCOMPARE(works[1].artist, QStringLiteral("Bea"));
        QCOMPARE(works[2].artist, QString());
        QCOMPARE(works[2].artistID, QStringLiteral("nobody"));
        QCOMPARE(works[2].mood, QString());
    }

    // Per the rows, artist and date join with ", ". The source name is then added after " · ",
    // chosen by matching the URL host against a marker, and an empty part is left out with its
    // separator.
    void creditLine_data()
    {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("isPhoto");
        QTest::addColumn<std::optional<QString>>("marker");
        QTest::addColumn<QString>("expected");
        const QUrl met("https://images.metmuseum.org/CRDImages/ep/original/DT1.jpg");
        const QUrl archives("https://catalog.archives.gov/media/1.jpg");
        // An empty optional: creditLine writes no setting, so the default marker is used.
        const std::optional<QString> standard;
        QTest::newRow("artist and date") << "Anna" << "1890" << met << false << standard << "Anna, 1890 · The Met";
        QTest::newRow("artist only") << "Anna" << "" << met << false << standard << "Anna · The Met";
        QTest::newRow("date only") << "" << "ca. 1900" << met << false << standard << "ca. 1900 · The Met";
        QTest::newRow("neither") << "" << "" << met << false << standard << "The Met";
        QTest::newRow("archives host") << "Anna" << "1890" << archives << false << standard
                                       << "Anna, 1890 · National Archives";
        // A relative URL has no host, so nothing matches and the default source is credited.
        QTest::newRow("no host") << "Anna" << "" << QUrl("images/1.jpg") << false << standard << "Anna · The Met";
        // With the marker set to "metmuseum", the met URL's host now matches it, so the archives
        // credit is given; this shows the marker comes from the settings.
        QTest::newRow("marker from the settings") << "" << "" << met << false << std::optional<QString>("metmuseum")
                                                  << "National Archives";
        QTest::newRow("empty marker matches nothing") << "" << "" << met << false << std::optional<QString>("")
                                                      << "The Met";
        // A photo credits only its artist, with no source name, whatever its local path.
        QTest::newRow("own photo") << "Your photo" << "" << QUrl::fromLocalFile("/home/me/Pictures/a.jpg") << true
                                   << standard << "Your photo";
    }

    void creditLine()
    {
        QFETCH(QString, artist);
        QFETCH(QString, date);
        QFETCH(QUrl, url);
        QFETCH(bool, isPhoto);
        QFETCH(std::optional<QString>, marker);
        QFETCH(QString, expected);
        // A marker is written only when the row gives one.
        if (marker)
            m_fakes.settings->setValue(QStringLiteral("archivesHostMarker"), *marker);
        // Only the fields creditLine reads are set; the rest keep their defaults.
        Painting painting;
        painting.artist = artist;
        painting.date = date;
        painting.url = url;
        painting.isPhoto = isPhoto;
        QCOMPARE(painting.creditLine(), expected);
    }
};

PELMORA_TEST_MAIN(QCoreApplication, TestGallery)
#include "tst_Gallery.moc"
