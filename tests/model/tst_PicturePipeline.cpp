#include "MemorySettingsStore.h"
#include "ServedCatalog.h"
#include "TestSupport.h"
#include "model/WeatherModel.h"
#include "pictures/ImageCache.h"
#include "pictures/ImageLuminance.h"

#include <QDir>
#include <QSignalSpy>

// The picture pipeline against a catalog of four works served by the local server.
class TestPicturePipeline : public QObject
{
    Q_OBJECT

    ServedCatalog m_catalog;
    Fakes m_fakes{};

    int requestsFor(const Painting &painting) const { return m_catalog.requestsFor(painting); }
    QString path(const Painting &painting) const { return m_catalog.path(painting); }
    static QByteArray jpeg(const QImage &image) { return ServedCatalog::jpeg(image); }
    static QImage plain(QColor colour, QSize size = {64, 48}) { return ServedCatalog::plain(colour, size); }

private Q_SLOTS:
    void init()
    {
        m_fakes = installFakes();
        m_fakes.settings->setValue(QStringLiteral("matchWeather"), false);
        QDir(paintingsCacheFolder()).removeRecursively();
        m_catalog.server.clearLog();
        m_catalog.serveAll();
    }

    void showsTheChosenPictureAndFetchesTheNext()
    {
        WeatherModel model(*m_fakes.stored);
        const Painting chosen = *model.choosePicture(0);
        const Painting next = *model.choosePicture(1);
        QVERIFY(chosen.id != next.id);

        model.refreshPicture();
        QCOMPARE(model.painting(), std::optional(chosen));
        QTRY_VERIFY(model.shown().has_value());
        QCOMPARE(model.shown()->id, chosen.id);
        QCOMPARE(model.shown()->painting, chosen);
        QVERIFY(ServedCatalog::showsWork(model.image(), chosen));
        QCOMPARE(model.brightness(), imageLuminance(model.image()));
        QVERIFY(!model.styled().isNull());
        QCOMPARE(model.shown()->image, model.styled());
        QTRY_COMPARE(requestsFor(next), 1); // the next picture waits in the cache

        // The same picture, loaded: nothing happens.
        QSignalSpy shown(&model, &WeatherModel::shownChanged);
        model.refreshPicture();
        QTest::qWait(100);
        QCOMPARE(shown.count(), 0);
        QCOMPARE(requestsFor(chosen), 1);
    }

    void aStaleLoadIsDropped()
    {
        WeatherModel model(*m_fakes.stored);
        const Painting first = *model.choosePicture(0);
        const Painting second = *model.choosePicture(1);
        m_catalog.server.reply(path(first), {200, "image/jpeg", jpeg(plain(ServedCatalog::colour(first.id))), 300});

        model.refreshPicture();
        model.setOffset(1);
        model.refreshPicture();
        QTRY_COMPARE(model.shown().has_value(), true);
        QCOMPARE(model.shown()->id, second.id);
        QTRY_COMPARE(requestsFor(first), 1);
        QTest::qWait(500); // the slow answer has come and gone
        QCOMPARE(model.painting(), std::optional(second));
        QCOMPARE(model.shown()->id, second.id);
        QVERIFY(ServedCatalog::showsWork(model.image(), second));
    }

    void aStaleStylingIsDropped()
    {
        // A large picture styles slowly; the newer style, "original", is ready at once.
        WeatherModel model(*m_fakes.stored);
        const QImage large = plain(Qt::darkCyan, {4000, 3000});
        model.setPainting(model.choosePicture(0));
        model.setImage(large);
        QSignalSpy styled(&model, &WeatherModel::styledChanged);
        model.setStyleRaw(int(ArtStyle::sepia));
        model.restyle();
        model.setStyleRaw(int(ArtStyle::original));
        model.restyle();
        QTRY_VERIFY(!model.styled().isNull());
        QTest::qWait(1000); // long enough for the sepia styling to finish
        QCOMPARE(model.styled().cacheKey(), large.cacheKey());
        QCOMPARE(model.shown()->image.cacheKey(), large.cacheKey());
    }

    void aStylingOfThePreviousPictureIsNotShownAsTheNewOne()
    {
        WeatherModel model(*m_fakes.stored);
        const QImage large = plain(Qt::darkCyan, {4000, 3000});
        model.setPainting(model.choosePicture(0));
        model.setImage(large);
        const Painting second = *model.choosePicture(1);
        // The next picture arrives well after the large one's styling is done.
        m_catalog.server.reply(path(second), {200, "image/jpeg", jpeg(plain(ServedCatalog::colour(second.id))), 500});
        QList<QSize> shownAsSecond;
        connect(&model, &WeatherModel::shownChanged, this, [&] {
            if (model.shown() && model.shown()->id == second.id)
                shownAsSecond.append(model.shown()->image.size());
        });

        model.restyle(); // vivid, slow
        model.setOffset(1);
        model.refreshPicture();
        QTRY_VERIFY(!shownAsSecond.isEmpty());
        QCOMPARE(shownAsSecond, QList<QSize>{QSize(64, 48)});
    }

    void aFailedLoadKeepsWhatIsShown()
    {
        WeatherModel model(*m_fakes.stored);
        const Painting first = *model.choosePicture(0);
        const Painting second = *model.choosePicture(1);
        m_catalog.server.reply(path(second), {404, "text/html", "<html>gone</html>"});
        model.refreshPicture();
        QTRY_COMPARE(model.shown().has_value(), true);
        const QImage styledBefore = model.styled();

        model.setOffset(1);
        model.refreshPicture();
        QCOMPARE(model.painting(), std::optional(second));
        QTRY_VERIFY(model.image().isNull());
        QCOMPARE(model.shown()->id, first.id);
        QCOMPARE(model.styled().cacheKey(), styledBefore.cacheKey());

        // The next refresh tries again.
        const int asked = requestsFor(second);
        model.refreshPicture();
        QTRY_COMPARE(requestsFor(second), asked + 1);
    }

    void pictureKindGoesBackToTheDay()
    {
        WeatherModel model(*m_fakes.stored);
        model.setOffset(3);
        model.setPictureKind(2);
        QCOMPARE(model.pictureKind(), 2);
        QCOMPARE(model.offset(), 0);
        QVERIFY(model.painting().has_value());
        QTRY_VERIFY(model.shown().has_value());
    }

    void effectiveStyle_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<ArtStyle>("style");
        QTest::newRow("cyan") << 4 << ArtStyle::cyan;
        QTest::newRow("original") << 0 << ArtStyle::original;
        QTest::newRow("nine") << 9 << ArtStyle::vivid;
        QTest::newRow("negative") << -1 << ArtStyle::vivid;
    }

    void effectiveStyle()
    {
        QFETCH(int, stored);
        QFETCH(ArtStyle, style);
        WeatherModel model(*m_fakes.stored);
        model.setStyleRaw(stored);
        QCOMPARE(model.effectiveStyle(), style);
    }

    void artistLists()
    {
        WeatherModel model(*m_fakes.stored);
        model.toggleFavorite(QStringLiteral("9"));
        model.toggleFavorite(QStringLiteral("10"));
        QCOMPARE(model.favoriteArtistsRaw(), QStringLiteral("10,9")); // sorted as text
        model.toggleFavorite(QStringLiteral("9"));
        QCOMPARE(model.favoriteArtistsRaw(), QStringLiteral("10"));

        model.setMyArtists({QStringLiteral("b"), QStringLiteral("a")}, true);
        QCOMPARE(model.myArtistsRaw(), QStringLiteral("a,b"));
        model.toggleMyArtist(QStringLiteral("a1"));
        QCOMPARE(model.myArtistsRaw(), QStringLiteral("a,a1,b"));
        QVERIFY(model.artistPreview().has_value());
        QCOMPARE(model.painting(), model.artistPreview()); // the preview is shown
        const qint64 firstPreview = model.artistPreview()->id;

        // Removing the artist still previews another of their works.
        model.toggleMyArtist(QStringLiteral("a1"));
        QCOMPARE(model.myArtistsRaw(), QStringLiteral("a,b"));
        QVERIFY(model.artistPreview().has_value());
        QVERIFY(model.artistPreview()->id != firstPreview);

        model.setMyArtists({QStringLiteral("zz")}, false);
        QCOMPARE(model.myArtistsRaw(), QStringLiteral("a,b"));
        QVERIFY(!model.artistPreview().has_value());
        QTRY_VERIFY(model.shown().has_value()); // let the loads end with the model
    }
};

PELMORA_TEST_MAIN(QGuiApplication, TestPicturePipeline)
#include "tst_PicturePipeline.moc"
