#include "MemorySettingsStore.h"
#include "ServedCatalog.h"
#include "FakeFaceDetector.h"
#include "TestSupport.h"
#include "pictures/DetectedFocus.h"
#include "pictures/FocusOverrides.h"
#include "model/StoredSettings.h"
#include "model/WeatherModel.h"
#include "pictures/ImageCache.h"
#include "pictures/ImageLuminance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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
    // The work's picture, at a size of its own, sent only when the test releases it.
    static TestHttpServer::Reply held(const Painting &painting, QSize size = {64, 48})
    {
        TestHttpServer::Reply reply{200, "image/jpeg", jpeg(plain(ServedCatalog::colour(painting.id), size))};
        reply.held = true;
        return reply;
    }

private Q_SLOTS:
    void init()
    {
        m_fakes = installFakes();
        m_fakes.settings->setValue(QStringLiteral("matchWeather"), false);
        DetectedFocus::clear();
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
        QTRY_VERIFY(model.pipeline().isIdle());
        QSignalSpy painting(&model, &WeatherModel::paintingChanged);
        model.refreshPicture();
        QVERIFY(model.pipeline().isIdle());
        QCOMPARE(painting.count(), 0);
        QCOMPARE(requestsFor(chosen), 1);
    }

    // Once styled, a large picture is kept only as a reduced copy beside its styled one; a new
    // style reads the full picture again from the cache, not from the network.
    void aStyledPictureKeepsOnlyAReducedCopyOfItsSource()
    {
        WeatherModel model(*m_fakes.stored);
        const Painting chosen = *model.choosePicture(0);
        const QImage large = plain(ServedCatalog::colour(chosen.id), {2400, 1600});
        m_catalog.server.reply(path(chosen), {200, "image/jpeg", jpeg(large)});
        model.refreshPicture();
        QTRY_VERIFY(model.shown().has_value());
        QTRY_VERIFY(model.pipeline().isIdle());
        QCOMPARE(model.styled().size(), large.size());
        QCOMPARE(model.image().size(), QSize(1024, 682));
        QVERIFY(ServedCatalog::showsWork(model.image(), chosen));

        QSignalSpy styled(&model, &WeatherModel::styledChanged);
        model.settings().setArtStyle(ArtStyle::sepia);
        model.restyle();
        QTRY_COMPARE(styled.count(), 1);
        QCOMPARE(model.styled().size(), large.size());
        QCOMPARE(model.shown()->image.size(), large.size());
        QCOMPARE(model.image().size(), QSize(1024, 682));
        QCOMPARE(requestsFor(chosen), 1);
    }

    void aStaleLoadIsDropped()
    {
        WeatherModel model(*m_fakes.stored);
        const Painting first = *model.choosePicture(0);
        const Painting second = *model.choosePicture(1);
        m_catalog.server.reply(path(first), held(first));

        model.refreshPicture();
        model.settings().setValue(Keys::paintingOffset, 1);
        model.refreshPicture();
        QTRY_COMPARE(model.shown().has_value(), true);
        QCOMPARE(model.shown()->id, second.id);
        QTRY_COMPARE(requestsFor(first), 1);
        m_catalog.server.release(path(first));
        QTRY_VERIFY(model.pipeline().isIdle()); // the slow answer has come and gone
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
        model.settings().setValue(Keys::artStyle, int(ArtStyle::sepia));
        model.restyle();
        model.settings().setValue(Keys::artStyle, int(ArtStyle::original));
        model.restyle();
        QTRY_VERIFY(!model.styled().isNull());
        QTRY_VERIFY(model.pipeline().isIdle()); // the sepia styling has finished too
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
        // The next picture arrives only once the large one's styling is done.
        m_catalog.server.reply(path(second), held(second));
        QList<QSize> shownAsSecond;
        connect(&model, &WeatherModel::shownChanged, this, [&] {
            if (model.shown() && model.shown()->id == second.id)
                shownAsSecond.append(model.shown()->image.size());
        });

        model.restyle(); // vivid, slow
        model.settings().setValue(Keys::paintingOffset, 1);
        model.refreshPicture();
        QTRY_COMPARE(requestsFor(second), 1);
        QTRY_VERIFY(!model.pipeline().isStyling());
        QVERIFY(shownAsSecond.isEmpty());
        m_catalog.server.release(path(second));
        QTRY_VERIFY(!shownAsSecond.isEmpty());
        QCOMPARE(shownAsSecond, QList<QSize>{QSize(64, 48)});
    }

    // While the next picture downloads, the image held is still the previous one: a restyle then
    // must not show it under the new picture's id.
    void aRestyleDuringADownloadWaitsForTheNewPicture()
    {
        WeatherModel model(*m_fakes.stored);
        const Painting second = *model.choosePicture(1);
        m_catalog.server.reply(path(second), held(second, {80, 60}));
        model.refreshPicture();
        QTRY_VERIFY(model.shown().has_value());
        QList<QSize> shownAsSecond;
        connect(&model, &WeatherModel::shownChanged, this, [&] {
            if (model.shown() && model.shown()->id == second.id)
                shownAsSecond.append(model.shown()->image.size());
        });

        model.settings().setValue(Keys::paintingOffset, 1);
        model.refreshPicture();
        model.settings().setValue(Keys::artStyle, int(ArtStyle::sepia));
        model.restyle();
        QTRY_VERIFY(!model.pipeline().isStyling());
        QVERIFY(shownAsSecond.isEmpty());

        m_catalog.server.release(path(second));
        QTRY_VERIFY(!shownAsSecond.isEmpty());
        QCOMPARE(shownAsSecond, QList<QSize>{QSize(80, 60)});
    }

    // A photo of the user's that cannot be read, or is cut short, gives way to the next one, for as
    // long as the program runs.
    void anUnreadablePhotoGivesWayToTheNext_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("not a picture") << QByteArray("not a picture");
        const QByteArray whole = jpeg(plain(Qt::darkBlue, {400, 300}));
        QTest::newRow("cut short") << whole.first(whole.size() * 3 / 4);
    }
    void anUnreadablePhotoGivesWayToTheNext()
    {
        QFETCH(QByteArray, contents);
        QTemporaryDir folder;
        QFile broken(folder.filePath(QStringLiteral("a.jpg")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(contents);
        broken.close();
        QVERIFY(plain(Qt::darkRed).save(folder.filePath(QStringLiteral("b.jpg"))));
        WeatherModel model(*m_fakes.stored);
        model.settings().setValue(Keys::photoFolder, folder.path());
        model.settings().setValue(Keys::usePhotos, true);
        // The day's photo is the broken one, whichever the day.
        if (model.choosePicture(0)->title != u"a")
            model.settings().setValue(Keys::paintingOffset, 1);
        QCOMPARE(model.choosePicture(0)->title, QStringLiteral("a"));
        model.refreshPicture();
        QTRY_VERIFY(model.shown().has_value());
        QCOMPARE(model.shown()->painting.title, QStringLiteral("b"));
        QCOMPARE(model.choosePicture(0)->title, QStringLiteral("b"));
        QCOMPARE(model.choosePicture(1)->title, QStringLiteral("b"));
    }

    // The next of the user's photos is read while the current one shows, so that its turn does
    // not wait for its file: one changed after that still shows as it was read.
    void theNextPhotoIsReadAhead()
    {
        QTemporaryDir folder;
        for (const QString name : {u"a"_qs, u"b"_qs, u"c"_qs})
            QVERIFY(plain(Qt::darkRed).save(folder.filePath(name + u".jpg"_qs)));
        WeatherModel model(*m_fakes.stored);
        model.settings().setValue(Keys::photoFolder, folder.path());
        model.settings().setValue(Keys::usePhotos, true);
        model.refreshPicture();
        QTRY_VERIFY(model.shown().has_value());
        QTRY_VERIFY(model.pipeline().isIdle());
        const Painting next = *model.choosePicture(1);
        QVERIFY(plain(Qt::darkGreen).save(next.url.toLocalFile()));

        model.settings().setValue(Keys::paintingOffset, model.settings().value(Keys::paintingOffset) + 1);
        model.refreshPicture();
        QTRY_COMPARE(model.shown()->id, next.id);
        const QColor seen = model.image().pixelColor(model.image().rect().center());
        QVERIFY2(seen.red() > 100 && seen.green() < 40, qPrintable(seen.name()));
    }

    // The choice waits for the photo folder's listing, made on a worker.
    void aPhotoIsChosenOnceItsFolderIsListed()
    {
        QTemporaryDir folder;
        QVERIFY(plain(Qt::darkRed).save(folder.filePath(QStringLiteral("only.jpg"))));
        WeatherModel model(*m_fakes.stored);
        model.settings().setValue(Keys::photoFolder, folder.path());
        model.settings().setValue(Keys::usePhotos, true);
        model.refreshPicture();
        QVERIFY(!model.painting().has_value());
        QTRY_VERIFY(model.shown().has_value());
        QCOMPARE(model.shown()->painting.title, QStringLiteral("only"));
    }

    // "Return to automatic" while the chosen picture still loads: its focus is found on its own
    // image when it arrives, never on the previous picture's.
    void resettingTheFocusDuringALoadExaminesTheNewImage()
    {
        // A face high up in pictures of the default size, low down in the 80 × 60 one.
        m_fakes.faceDetector->facesIn = [](const QImage &image) {
            const double top = image.width() == 80 ? 0.7 : 0.1;
            return QList<DetectedFace>{{{0.4, top, 0.2, 0.2}, 0.9}};
        };
        WeatherModel model(*m_fakes.stored);
        const Painting second = *model.choosePicture(1);
        m_catalog.server.reply(path(second), held(second, {80, 60}));
        FocusOverrides(m_fakes.stored->record(Keys::focusOverrides)).save(second.id, {0.2, 0.2}, 2);
        model.refreshPicture();
        QTRY_VERIFY(model.shown().has_value());

        model.settings().setValue(Keys::paintingOffset, 1);
        model.refreshPicture();
        model.resetFocus();
        QVERIFY(!model.focusIsCustom());
        QTRY_VERIFY(!model.pipeline().isStyling());
        QCOMPARE(DetectedFocus::value(second.id), std::nullopt);

        m_catalog.server.release(path(second));
        QTRY_COMPARE(model.shown()->id, second.id);
        QVERIFY(!model.focusIsCustom());
        QCOMPARE(model.zoom(), 1.0);
        const QPointF lowFace(0.5, 0.76); // a fifth of its height above its middle
        QCOMPARE(model.focus(), lowFace);
        QCOMPARE(DetectedFocus::value(second.id), std::optional(lowFace));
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

        model.settings().setValue(Keys::paintingOffset, 1);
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
        model.settings().setValue(Keys::paintingOffset, 3);
        model.settings().setValue(Keys::pictureKind, 2);
        QCOMPARE(model.settings().value(Keys::pictureKind), 2);
        QCOMPARE(model.settings().value(Keys::paintingOffset), 0);
        QTRY_VERIFY(model.painting().has_value());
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
        model.settings().setValue(Keys::artStyle, stored);
        QCOMPARE(model.settings().artStyle(), style);
    }

    void artistLists()
    {
        WeatherModel model(*m_fakes.stored);
        model.toggleFavorite(QStringLiteral("9"));
        model.toggleFavorite(QStringLiteral("10"));
        QCOMPARE(model.settings().value(Keys::favoriteArtists), QStringLiteral("10,9")); // sorted as text
        model.toggleFavorite(QStringLiteral("9"));
        QCOMPARE(model.settings().value(Keys::favoriteArtists), QStringLiteral("10"));

        model.setMyArtists({QStringLiteral("b"), QStringLiteral("a")}, true);
        QCOMPARE(model.settings().value(Keys::myArtists), QStringLiteral("a,b"));
        model.toggleMyArtist(QStringLiteral("a1"));
        QCOMPARE(model.settings().value(Keys::myArtists), QStringLiteral("a,a1,b"));
        QVERIFY(model.artistPreview().has_value());
        QCOMPARE(model.painting(), model.artistPreview()); // the preview is shown
        const qint64 firstPreview = model.artistPreview()->id;

        // Removing the artist still previews another of their works.
        model.toggleMyArtist(QStringLiteral("a1"));
        QCOMPARE(model.settings().value(Keys::myArtists), QStringLiteral("a,b"));
        QVERIFY(model.artistPreview().has_value());
        QVERIFY(model.artistPreview()->id != firstPreview);

        model.setMyArtists({QStringLiteral("zz")}, false);
        QCOMPARE(model.settings().value(Keys::myArtists), QStringLiteral("a,b"));
        QVERIFY(!model.artistPreview().has_value());
        QTRY_VERIFY(model.shown().has_value()); // let the loads end with the model
    }
};

PELMORA_TEST_MAIN(QGuiApplication, TestPicturePipeline)
#include "tst_PicturePipeline.moc"
