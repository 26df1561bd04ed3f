/*
 * Tests the artist picker dialog against the fixture catalogs: how names sort and match a search,
 * how the list, the tab bar, the footer and the "Select all" button react, and what the picker's
 * rows and its closing do to the shared WeatherModel. Each test gets a fresh UiFixture, whose
 * model and settings the picker is built on. The helpers find the picker's widgets by object name
 * and read the list through the view's own model, so they see only the rows the current tab and
 * search let through. Settings written after the picker is built must show at once in its list,
 * footer and button.
 */
#include "MemorySettingsStore.h"
#include "UiFixture.h"
#include "model/WeatherModel.h"
#include "pictures/Gallery.h"
#include "settings/ArtistListModel.h"
#include "settings/ArtistListing.h"
#include "settings/ArtistPicker.h"
#include "settings/ArtistRowDelegate.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabBar>

namespace {

// The painters' catalog names Édouard in decomposed form; its composed form sorts after "delta".
const QString edouard = QStringLiteral("E\u0301douard");

// The picker's list view, found by its object name; the helpers below read rows and click through
// it.
QListView *list(const ArtistPicker &picker)
{
    return UiFixture::child<QListView>(picker, u"artistList"_qs);
}

QStringList listedNames(const ArtistPicker &picker)
{
    // Reads column 0 of the model the view shows, so only the rows that the current tab and search
    // leave are returned, in their shown order.
    QStringList names;
    const QAbstractItemModel *rows = list(picker)->model();
    for (int row = 0; row < rows->rowCount(); ++row)
        names.append(rows->index(row, 0).data().toString());
    return names;
}

QPushButton *button(const ArtistPicker &picker, const QString &name)
{
    return UiFixture::child<QPushButton>(picker, name);
}

QString footer(const ArtistPicker &picker)
{
    return UiFixture::child<QLabel>(picker, u"artistFooter"_qs)->text();
}

void search(ArtistPicker &picker, const QString &text)
{
    // Clearing first makes each call a new search rather than text added to the last one, and
    // typing key by key goes through the field as a user's typing would.
    QLineEdit *field = UiFixture::child<QLineEdit>(picker, u"artistSearch"_qs);
    field->clear();
    QTest::keyClicks(field, text);
}

// Selects which of the two areas of a row to click: the favourite star or the choice checkbox.
enum class Part { star, toggle };

// Clicks a part of a row, where the row's delegate draws it.
void click(const ArtistPicker &picker, const QString &name, Part part)
{
    QListView *view = list(picker);
    // The first row from the top whose display text is exactly the name; an artist listed once has
    // one such row.
    const QModelIndexList found = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
    // A name that is not listed ends the click here, with the name in the failure message.
    QVERIFY2(!found.isEmpty(), qPrintable(name));
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.widget = view;
    // The option is built from the view and the row's visual rect, so that the delegate's parts()
    // gives the same places it draws.
    option.rect = view->visualRect(found.first());
    const ArtistRowDelegate::Parts parts = ArtistRowDelegate::parts(option, found.first());
    // Clicks the centre of the chosen part, in viewport coordinates.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, (part == Part::star ? parts.star : parts.toggle).center());
}

} // namespace

class TestArtistPicker : public QObject
{
    Q_OBJECT

    std::unique_ptr<UiFixture> m_ui;

    // The model and settings belong to m_ui, so they are new for each test and gone after it.
    WeatherModel &model() const { return m_ui->model(); }
    StoredSettings &settings() const { return m_ui->settings(); }
    // Ids are written as one comma-separated string straight into the settings, as the picker
    // stores them, so that the picker has to follow a change made outside it.
    void choose(const QString &ids) { settings().setValue(Keys::myArtists, ids); }
    void favor(const QString &ids) { settings().setValue(Keys::favoriteArtists, ids); }

private Q_SLOTS:
    // Set once before any test, so every picker and Gallery call reads the fixture catalogs.
    void initTestCase() { Gallery::setCatalogFolder(QStringLiteral(PELMORA_FIXTURES_DIR "/catalogs/artists")); }
    // A new fixture per test keeps choices, favourites and previews from one test out of the next.
    void init() { m_ui = std::make_unique<UiFixture>(); }
    void cleanup() { m_ui.reset(); }

    // Code points of the composed forms: capitals, then small letters, then accented letters.
    void namesSortByCodePoint()
    {
        QList<Gallery::Artist> artists{{u"1"_qs, edouard}, {u"2"_qs, u"delta"_qs}, {u"3"_qs, u"Zeta"_qs},
                                       {u"4"_qs, u"delta"_qs}, {u"5"_qs, u"Eve"_qs}};
        // Worked order: "Eve" starts with E (0x45), "Zeta" with Z (0x5A), "delta" with d (0x64)
        // and composed "Édouard" with É (0xC9). The decomposed form starts with E and would sort
        // between "Eve" and "Zeta", so the last place shows that composed forms are compared.
        ArtistListing::sortByName(artists);
        QStringList ids;
        for (const Gallery::Artist &artist : artists)
            ids.append(artist.id);
        QCOMPARE(ids, QStringList({u"5"_qs, u"3"_qs, u"2"_qs, u"4"_qs, u"1"_qs})); // equal names keep their order

        ArtistPicker picker(model());
        // The painters tab, with names from the fixture catalog in the same code point order.
        QCOMPARE(listedNames(picker), QStringList({u"Ansel Both"_qs, u"Bérénice"_qs, u"Pia"_qs, u"Zeta"_qs, u"delta"_qs, edouard}));
    }

    void searchIgnoresAccentsAndCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("found");
        QTest::newRow("plain search, accented name") << edouard << u"edou"_qs << true;
        QTest::newRow("capitals find small letters") << u"Bérénice"_qs << u"BERE"_qs << true;
        QTest::newRow("small letters find capitals") << u"Zeta"_qs << u"zet"_qs << true;
        QTest::newRow("accented search, plain name") << u"delta"_qs << u"DÉL"_qs << true;
        QTest::newRow("inside the name") << u"Ansel Both"_qs << u"l b"_qs << true;
        // The trailing space is kept, and "Ansel Both" has nothing after "Both", so there is no
        // match.
        QTest::newRow("not trimmed") << u"Ansel Both"_qs << u"both "_qs << false;
        QTest::newRow("other letters") << u"Zeta"_qs << u"zed"_qs << false;
    }

    void searchIgnoresAccentsAndCase()
    {
        QFETCH(QString, name);
        QFETCH(QString, search);
        QFETCH(bool, found);
        QCOMPARE(ArtistListing::matches(name, search), found);
    }

    // The search field filters the tab's list; it never matches ids.
    void searchFiltersTheList()
    {
        ArtistPicker picker(model());
        // Upper case still finds the decomposed "Édouard".
        search(picker, u"EDOU"_qs);
        QCOMPARE(listedNames(picker), QStringList{edouard});
        // Only names that contain the letter are left, whatever id matches it.
        search(picker, u"b"_qs); // an id, and letters of two names
        QCOMPARE(listedNames(picker), QStringList({u"Ansel Both"_qs, u"Bérénice"_qs}));
    }

    void opensOnThePictureKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("tab");
        QTest::newRow("paintings") << 0 << 0;
        QTest::newRow("photographs") << 1 << 1;
        // With both picture kinds the picker opens on tab 0.
        QTest::newRow("both") << 2 << 0;
    }

    void opensOnThePictureKind()
    {
        QFETCH(int, kind);
        QFETCH(int, tab);
        settings().setValue(Keys::pictureKind, kind);
        ArtistPicker picker(model());
        QCOMPARE(UiFixture::child<QTabBar>(picker, u"artistTabs"_qs)->currentIndex(), tab);
    }

    // "Clear all" removes exactly the listed artists, leaving those of the other tab, those the
    // search hides and ids no catalog knows.
    void selectAndClearTouchOnlyTheListed()
    {
        // "ghost" is an id no catalog knows; it stays chosen through both clicks below.
        choose(u"d,e,ghost,h,z"_qs);
        ArtistPicker picker(model());
        QPushButton *all = button(picker, u"selectAllButton"_qs);
        // Both names contain a "d", so both rows are left; both are chosen, so the button offers
        // to clear.
        search(picker, u"d"_qs);
        QCOMPARE(listedNames(picker), QStringList({u"delta"_qs, edouard}));
        QCOMPARE(all->text(), u"Clear all"_qs);
        QTest::mouseClick(all, Qt::LeftButton);
        // Only d and e, the two rows shown, are taken out.
        QCOMPARE(model().myArtistSet(), QSet<QString>({u"ghost"_qs, u"h"_qs, u"z"_qs}));
        QCOMPARE(all->text(), u"Select all"_qs);

        // With one of them chosen it still reads "Select all", and adds the missing ones.
        choose(u"d,h"_qs);
        QCOMPARE(all->text(), u"Select all"_qs);
        QTest::mouseClick(all, Qt::LeftButton);
        // Adds e, the listed row that was missing; h, chosen and not listed, stays.
        QCOMPARE(model().myArtistSet(), QSet<QString>({u"d"_qs, u"e"_qs, u"h"_qs}));
        QCOMPARE(all->text(), u"Clear all"_qs);

        search(picker, u"nobody"_qs);
        QVERIFY(listedNames(picker).isEmpty());
        // An empty list offers nothing to select, so the button is disabled.
        QCOMPARE(all->text(), u"Select all"_qs);
        QVERIFY(!all->isEnabled());
        // The favourites hint belongs to the Favorites tab only, and this tab is not it.
        QVERIFY(!UiFixture::child<QLabel>(picker, u"favoritesHint"_qs)->isVisibleTo(&picker));
    }

    // Every chosen id counts, whatever the tab and the search; an id no catalog knows adds no works.
    void footerCountsEveryChosenArtist()
    {
        ArtistPicker picker(model());
        QCOMPARE(footer(picker), u"0 chosen · 0 works"_qs);
        // Ansel Both's works are counted across both catalogs (1 + 2) and Zeta adds 2: 3 + 2 = 5
        // works, from 3 chosen ids.
        choose(u"both,ghost,z"_qs); // 1 + 2 works of Ansel Both, 2 of Zeta
        QCOMPARE(footer(picker), u"3 chosen · 5 works"_qs);
        // A search that leaves no rows and a change of tab leave the footer as it was.
        search(picker, u"zzz"_qs);
        UiFixture::child<QTabBar>(picker, u"artistTabs"_qs)->setCurrentIndex(ArtistListing::photographers);
        QCOMPARE(footer(picker), u"3 chosen · 5 works"_qs);
    }

    // An artist whom both catalogs hold is one row under Favorites; a favourite that no catalog
    // knows is not listed.
    void favoritesListEachArtistOnce()
    {
        favor(u"both,ghost,h,z"_qs);
        ArtistPicker picker(model());
        UiFixture::child<QTabBar>(picker, u"artistTabs"_qs)->setCurrentIndex(ArtistListing::favorites);
        QCOMPARE(listedNames(picker), QStringList({u"Ansel Both"_qs, u"Hugo Lens"_qs, u"Zeta"_qs}));
        // Ansel Both, the first row, counts the works of both catalogs: 1 + 2 = 3.
        QCOMPARE(list(picker)->model()->index(0, 0).data(ArtistListModel::WorkCountRole).toInt(), 3);
        // One id one row in a catalog too: the name it has first.
        UiFixture::child<QTabBar>(picker, u"artistTabs"_qs)->setCurrentIndex(ArtistListing::painters);
        // The fixture lists Pia twice under one id; the filter shows only one row is left.
        QCOMPARE(listedNames(picker).filter(u"Pia"_qs), QStringList{u"Pia"_qs});
    }

    void anEmptyFavoritesTabSaysHowToFillIt()
    {
        ArtistPicker picker(model());
        QLabel *hint = UiFixture::child<QLabel>(picker, u"favoritesHint"_qs);
        UiFixture::child<QTabBar>(picker, u"artistTabs"_qs)->setCurrentIndex(ArtistListing::favorites);
        QVERIFY(hint->isVisibleTo(&picker));
        QCOMPARE(hint->text(), u"Star an artist or photographer to keep them here."_qs);
        // One favourite that a catalog knows fills the tab, so the hint goes.
        favor(u"h"_qs);
        QVERIFY(!hint->isVisibleTo(&picker));
        // The search hides Hugo Lens, the only favourite; the list is empty again, and the hint
        // comes back.
        search(picker, u"zeta"_qs);
        QVERIFY(hint->isVisibleTo(&picker));
    }

    // The star changes the favourites only; a checkbox toggles the choice either way and shows a
    // work of its artist.
    void rowsActOnTheirArtist()
    {
        choose(u"d"_qs);
        ArtistPicker picker(model());
        // Shown and exposed, the view has real row rects for click() to aim at.
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        const std::optional<Painting> before = model().painting();

        click(picker, u"Zeta"_qs, Part::star);
        QCOMPARE(model().favoriteArtistSet(), QSet<QString>{u"z"_qs});
        QCOMPARE(model().myArtistSet(), QSet<QString>{u"d"_qs});
        QVERIFY(!model().artistPreview());
        QCOMPARE(model().painting(), before);
        // Row 3 of the painters tab is Zeta: Ansel Both, Bérénice, Pia, Zeta, delta, Édouard.
        QVERIFY(list(picker)->model()->index(3, 0).data(ArtistListModel::FavoriteRole).toBool());

        click(picker, u"Zeta"_qs, Part::toggle);
        QCOMPARE(model().myArtistSet(), QSet<QString>({u"d"_qs, u"z"_qs}));
        QCOMPARE(model().artistPreview()->artistID, u"z"_qs);
        // A row that becomes chosen shows one of its artist's works as the preview, and the
        // model's painting is that preview.
        QCOMPARE(model().painting(), model().artistPreview());
        QCOMPARE(list(picker)->model()->index(3, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

        click(picker, u"delta"_qs, Part::toggle);
        // Toggling a chosen artist drops it from the choice, yet the preview moves to that artist
        // all the same.
        QCOMPARE(model().myArtistSet(), QSet<QString>{u"z"_qs});
        QCOMPARE(model().artistPreview()->artistID, u"d"_qs);
        // Only Zeta is chosen, with its 2 works.
        QCOMPARE(footer(picker), u"1 chosen · 2 works"_qs);

        // Space toggles the current row's choice.
        list(picker)->setCurrentIndex(list(picker)->model()->index(1, 0));
        // Row 1 is Bérénice, id b; Space adds it to the choice.
        QTest::keyClick(list(picker), Qt::Key_Space);
        QCOMPARE(model().myArtistSet(), QSet<QString>({u"b"_qs, u"z"_qs}));

        // A star unticked under Favorites takes its row away.
        UiFixture::child<QTabBar>(picker, u"artistTabs"_qs)->setCurrentIndex(ArtistListing::favorites);
        click(picker, u"Zeta"_qs, Part::star);
        // Unstarring under Favorites takes the row away at once, and Zeta was the only favourite.
        QVERIFY(listedNames(picker).isEmpty());
        QVERIFY(model().favoriteArtistSet().isEmpty());
    }

    // "Done" turns the chosen artists on, and the picture comes from them once the preview is gone.
    void doneUsesTheChosenArtists()
    {
        ArtistPicker picker(model());
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        click(picker, u"Bérénice"_qs, Part::toggle);
        // Ticking Zeta and then unticking it leaves Bérénice as the only chosen artist, with
        // Zeta's work still the preview until Done.
        click(picker, u"Zeta"_qs, Part::toggle); // the last preview: Zeta's
        QCOMPARE(model().painting()->artistID, u"z"_qs);
        click(picker, u"Zeta"_qs, Part::toggle);
        QTest::keyClick(UiFixture::child<QLineEdit>(picker, u"artistSearch"_qs), Qt::Key_Return); // Return is "Done"
        QVERIFY(!picker.isVisible());
        // Return in the search field goes to the dialog's Done and accepts it.
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QVERIFY(model().settings().value(Keys::useMyArtists));
        QVERIFY(!model().artistPreview());
        QCOMPARE(model().painting()->artistID, u"b"_qs); // Bérénice's only work
    }

    void doneWithNoArtistTurnsThemOff()
    {
        // Starts with the choice in use, to show that Done with no artist chosen turns it off.
        settings().setValue(Keys::useMyArtists, true);
        ArtistPicker picker(model());
        picker.show();
        QTest::mouseClick(button(picker, u"doneButton"_qs), Qt::LeftButton);
        QVERIFY(!model().settings().value(Keys::useMyArtists));
    }

    // Closed another way, the choice's use stays as it was; the preview still goes.
    void closingDropsThePreviewOnly()
    {
        ArtistPicker picker(model());
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        click(picker, u"Pia"_qs, Part::toggle);
        QVERIFY(model().artistPreview());
        // Escape rejects the dialog, so useMyArtists keeps its earlier false.
        QTest::keyClick(&picker, Qt::Key_Escape);
        QVERIFY(!picker.isVisible());
        QVERIFY(!model().settings().value(Keys::useMyArtists));
        QVERIFY(!model().artistPreview());
        // With the preview gone, the painting is again the one the model chooses itself, not Pia's
        // preview.
        QCOMPARE(model().painting(), model().choosePicture(0));
        QVERIFY(model().painting()->artistID != u"p");
    }

    // The picker goes with its host window, and the preview with it.
    void goesAwayWithItsHost()
    {
        auto host = std::make_unique<QWidget>();
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        // Made on the heap with the host as parent, so deleting the host also deletes the picker.
        auto *picker = new ArtistPicker(model(), host.get());
        picker->open();
        QVERIFY(QTest::qWaitForWindowExposed(picker));
        click(*picker, u"Pia"_qs, Part::toggle);
        QVERIFY(model().artistPreview());
        host.reset();
        // Deleting the host deleted the picker, and the preview went with it.
        QVERIFY(!model().artistPreview());
        QCOMPARE(model().painting(), model().choosePicture(0));
    }

    void listModelKeepsItsContract()
    {
        ArtistPicker picker(model());
        // The tester checks every change of the list model against Qt's model rules while the
        // steps below change its search, tab, favourites and choice.
        QAbstractItemModelTester tester(list(picker)->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        search(picker, u"e"_qs);
        UiFixture::child<QTabBar>(picker, u"artistTabs"_qs)->setCurrentIndex(ArtistListing::favorites);
        favor(u"both,e"_qs);
        choose(u"e"_qs);
        search(picker, QString());
        UiFixture::child<QTabBar>(picker, u"artistTabs"_qs)->setCurrentIndex(ArtistListing::photographers);
        QCOMPARE(listedNames(picker), QStringList({u"Ansel Both"_qs, u"Hugo Lens"_qs, u"Ida Idle"_qs}));
        // Ida Idle, the third row, has no works, and is listed with a count of 0.
        QCOMPARE(list(picker)->model()->index(2, 0).data(ArtistListModel::WorkCountRole).toInt(), 0);
    }
};

PELMORA_TEST_MAIN(QApplication, TestArtistPicker)
#include "tst_ArtistPicker.moc"
