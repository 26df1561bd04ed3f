/*
 * Tests the city entry in two layers: CitySuggester alone, then the CityField widget built on it
 * over the fixture's model. CitySuggester waits a pause after each update and then sends only the
 * latest text, trimmed of spaces and tabs and at least two characters long. It keeps at most five
 * answers, and only while their text is still the latest. The FakeGeocoder records every
 * suggestion request. With holdSuggestions set, it leaves requests unanswered until a test calls
 * answerSuggestion with a request index, so late and out-of-order answers can be staged.
 * pausePasses stands in for waiting out the pause. The last test runs the same path through
 * OnlineGeocoder against a local HTTP server.
 */
#include "FakeGeocoder.h"
#include "MemorySettingsStore.h"
#include "TestHttpServer.h"
#include "UiFixture.h"
#include "model/WeatherModel.h"
#include "pictures/Gallery.h"
#include "platform/Clock.h"
#include "platform/OnlineGeocoder.h"
#include "platform/Platform.h"
#include "settings/CityField.h"
#include "settings/CitySuggester.h"
#include "settings/CitySuggestionRow.h"

#include <QApplication>
#include <QLineEdit>

namespace {

const PlaceSuggestion parisFrance{u"Paris"_qs, u"Île-de-France, France"_qs};
const PlaceSuggestion parisTexas{u"Paris"_qs, u"Texas, United States"_qs};
const PlaceSuggestion parma{u"Parma"_qs, u"Emilia-Romagna, Italy"_qs};

// Builds "Place 1" to "Place count" with empty second lines; an equal count gives equal lists, so
// showsAtMostFive can compare its trimmed answer against a shorter call.
QList<PlaceSuggestion> places(int count)
{
    QList<PlaceSuggestion> list;
    for (int i = 1; i <= count; ++i)
        list.append({QStringLiteral("Place %1").arg(i), {}});
    return list;
}

// Lets the pause before a search pass: a pause begun now on the same clock ends after every
// pause begun before it.
void pausePasses()
{
    finish(Platform::clock().sleep(CitySuggester::pause));
}

QLineEdit *edit(const CityField &field)
{
    return UiFixture::child<QLineEdit>(field, u"cityEdit"_qs);
}

CitySuggestionRow *row(const CityField &field, int index)
{
    return UiFixture::child<CitySuggestionRow>(field, QStringLiteral("citySuggestion%1").arg(index));
}

// The texts of the suggestion rows shown.
QStringList shownRows(const CityField &field)
{
    // Walks every one of the mostResults row slots, which the field is expected to hold whether
    // shown or not, and keeps the texts of the visible ones in row order.
    QStringList texts;
    for (int i = 0; i < CitySuggester::mostResults; ++i) {
        if (row(field, i)->isVisibleTo(&field))
            texts.append(row(field, i)->text());
    }
    return texts;
}

} // namespace

class TestCityField : public QObject
{
    Q_OBJECT

    std::unique_ptr<UiFixture> m_ui;

    // The fake the fixture installs as the platform geocoder; it is rebuilt with the fixture for
    // each test.
    FakeGeocoder &geocoder() const { return *m_ui->fakes.geocoder; }
    // Lists the text of each suggestion request in the order sent, aborted ones included, so a
    // test can count every request that went out.
    QStringList sentTexts() const
    {
        QStringList texts;
        for (const auto &request : geocoder().suggestionRequests)
            texts.append(request.text);
        return texts;
    }
    QString storedCity() const { return m_ui->settings().value(Keys::manualCity); }

private Q_SLOTS:
    // No catalogs: a refresh chooses no picture, so nothing is downloaded.
    void initTestCase() { Gallery::setCatalogFolder(QStringLiteral(PELMORA_FIXTURES_DIR "/catalogs/none")); }
    // A fresh fixture per test, so the geocoder's request log and the stored settings start empty.
    void init() { m_ui = std::make_unique<UiFixture>(); }
    void cleanup() { m_ui.reset(); }

    // Length is judged after trimming and by characters as seen, not by code units. The "e" plus
    // combining accent has two code units but still searches nothing. Only spaces and tabs are
    // trimmed: a trailing line break stays in the sent text.
    void searchesTwoCharactersOrMore_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("one letter") << u"P"_qs << QStringList();
        QTest::newRow("one letter in blanks") << u"  P\t"_qs << QStringList();
        QTest::newRow("only blanks") << u"   "_qs << QStringList();
        QTest::newRow("a letter and its accent") << u"e\u0301"_qs << QStringList();
        QTest::newRow("two letters") << u"Pa"_qs << QStringList{u"Pa"_qs};
        QTest::newRow("trimmed of spaces and tabs") << u" Pa\t"_qs << QStringList{u"Pa"_qs};
        QTest::newRow("line breaks stay") << u"Pa\n"_qs << QStringList{u"Pa\n"_qs};
    }

    void searchesTwoCharactersOrMore()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, sent);
        CitySuggester suggester;
        suggester.update(text);
        // Without this wait the debounced request would not have gone out yet, and sentTexts would
        // be empty in every row.
        pausePasses();
        QCOMPARE(sentTexts(), sent);
    }

    void typingFastSendsOneRequest()
    {
        // All three updates fall within one pause, so only the last text is sent.
        CitySuggester suggester;
        suggester.update(u"Pa"_qs);
        suggester.update(u"Par"_qs);
        suggester.update(u"Pari"_qs);
        pausePasses();
        QCOMPARE(sentTexts(), QStringList{u"Pari"_qs});
    }

    void showsAtMostFive()
    {
        geocoder().holdSuggestions = true;
        CitySuggester suggester;
        suggester.update(u"Pa"_qs);
        pausePasses();
        // Six places are answered to request 0; the suggester keeps the first five.
        geocoder().answerSuggestion(0, places(6));
        QCOMPARE(suggester.results(), places(5));
    }

    // An answer counts only while its text is the latest: one that comes after a newer text is
    // dropped, before or after the newer request goes out, and that request abandons the older.
    void anAnswerToAnOlderTextIsDropped()
    {
        // Trace: "Pa" goes out as request 0. "Par" arrives before request 0 is answered, so that
        // answer is dropped. After the pause, request 0 is aborted and request 1 ("Par") is sent.
        // "Pari" aborts request 1 and sends request 2. Request 2 is answered before request 1's
        // late answer, and only request 2's answer survives.
        geocoder().holdSuggestions = true;
        CitySuggester suggester;
        suggester.update(u"Pa"_qs);
        pausePasses();
        suggester.update(u"Par"_qs);
        geocoder().answerSuggestion(0, {parma});
        QVERIFY(suggester.results().isEmpty());
        pausePasses();
        QVERIFY(geocoder().suggestionRequests[0].aborted());
        suggester.update(u"Pari"_qs);
        pausePasses();
        QVERIFY(geocoder().suggestionRequests[1].aborted());
        geocoder().answerSuggestion(2, {parisFrance});
        geocoder().answerSuggestion(1, {parma});
        QCOMPARE(suggester.results(), QList<PlaceSuggestion>{parisFrance});
        QVERIFY(!geocoder().suggestionRequests[2].aborted());
    }

    void aCancelDropsTheAnswerUnderWay()
    {
        // Request 0 is answered first, so results hold Paris when cancel runs. Cancel must clear
        // those results as well as abort request 1, which is still under way.
        geocoder().holdSuggestions = true;
        CitySuggester suggester;
        suggester.update(u"Pa"_qs);
        pausePasses();
        geocoder().answerSuggestion(0, {parisFrance});
        suggester.update(u"Par"_qs);
        pausePasses();
        suggester.cancel();
        QVERIFY(suggester.results().isEmpty());
        QVERIFY(geocoder().suggestionRequests[1].aborted());
        geocoder().answerSuggestion(1, {parisFrance});
        QVERIFY(suggester.results().isEmpty());
    }

    // Every edit is stored as typed; the search takes the text trimmed, once the typing pauses.
    void typingStoresAndSearches()
    {
        // Each key click is an edit stored at once, leading space included. Only the search waits
        // for the pause and sees the text trimmed to "Par".
        geocoder().suggestions.insert(u"Par"_qs, {parisFrance, parma});
        CityField field(m_ui->model());
        field.show();
        QTest::keyClicks(edit(field), u" Par"_qs);
        QCOMPARE(storedCity(), u" Par"_qs);
        // Each row reads the name, a comma and the second line.
        QTRY_COMPARE(shownRows(field), QStringList({u"Paris, Île-de-France, France"_qs, u"Parma, Emilia-Romagna, Italy"_qs}));
        QCOMPARE(sentTexts(), QStringList{u"Par"_qs});

        // Shrinking below two characters takes the suggestions away.
        QTest::keyClick(edit(field), Qt::Key_Backspace);
        // The text is now " P", one letter after trimming. The rows go without waiting for any
        // pause.
        QTest::keyClick(edit(field), Qt::Key_Backspace);
        QVERIFY(shownRows(field).isEmpty());

        // So does emptying the field at once, before anything was picked.
        QTest::keyClicks(edit(field), u"ar"_qs);
        QTRY_COMPARE(shownRows(field).size(), 2);
        edit(field)->selectAll();
        QTest::keyClick(edit(field), Qt::Key_Delete);
        QVERIFY(shownRows(field).isEmpty());
        QCOMPARE(storedCity(), QString());

        // Text set by anyone else is shown and searches nothing.
        m_ui->settings().setValue(Keys::manualCity, u"Oslo"_qs);
        QCOMPARE(edit(field)->text(), u"Oslo"_qs);
        pausePasses();
        QCOMPARE(sentTexts().size(), 2);
    }

    void pickStoresTheTextAndLooksItUp_data()
    {
        QTest::addColumn<PlaceSuggestion>("suggestion");
        QTest::addColumn<QString>("stored");
        QTest::newRow("with region and country") << parisFrance << u"Paris, Île-de-France, France"_qs;
        // With an empty second line, the stored text is the name alone, with no trailing comma.
        QTest::newRow("nothing under the name") << PlaceSuggestion{u"Paris"_qs, {}} << u"Paris"_qs;
    }

    void pickStoresTheTextAndLooksItUp()
    {
        QFETCH(PlaceSuggestion, suggestion);
        QFETCH(QString, stored);
        geocoder().suggestions.insert(u"Pa"_qs, {suggestion, parma});
        // The fake answers the lookup keyed by the exact stored text, so a different joined text
        // would find no place.
        geocoder().places.insert(stored, {{Coordinate{48.85, 2.35}, u"Paris"_qs, {}}});
        QWidget window;
        CityField field(m_ui->model(), &window);
        // The field sits in an active window so the test can tell that the pick takes the focus
        // away from the edit.
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit(field)->setFocus();
        QTest::keyClicks(edit(field), u"Pa"_qs);
        QTRY_COMPARE(shownRows(field).size(), 2);

        QTest::mouseClick(row(field, 0), Qt::LeftButton);
        QCOMPARE(storedCity(), stored);
        QCOMPARE(edit(field)->text(), stored);
        QVERIFY(shownRows(field).isEmpty());
        QVERIFY(!edit(field)->hasFocus());
        QTRY_COMPARE(m_ui->model().location(), std::optional(Coordinate{48.85, 2.35}));
        QCOMPARE(m_ui->model().place(), u"Paris"_qs);
        QCOMPARE(geocoder().geocodedTexts, QStringList{stored});
        // After the pick, the edit holds a new text, yet no suggestion search follows it.
        pausePasses();
        QCOMPARE(sentTexts(), QStringList{u"Pa"_qs});
    }

    // Typed again, the picked text searches nothing; any other edit searches again.
    void thePickedTextIsNotSearchedAgain()
    {
        geocoder().suggestions.insert(u"Pa"_qs, {parisFrance});
        CityField field(m_ui->model());
        field.show();
        QTest::keyClicks(edit(field), u"Pa"_qs);
        QTRY_COMPARE(shownRows(field).size(), 1);
        QTest::mouseClick(row(field, 0), Qt::LeftButton);

        // The backspace turns the picked text into "...Franc", an ordinary edit that is searched.
        QTest::keyClick(edit(field), Qt::Key_Backspace);
        pausePasses();
        // Retyping the last letter restores the picked text, which is not searched again.
        QTest::keyClick(edit(field), Qt::Key_E, Qt::ShiftModifier); // "France" back: the picked text
        pausePasses();
        // The same text in decomposed form is the same text.
        edit(field)->setText(u"Paris, I\u0302le-de-France, France"_qs);
        // setText does not emit textEdited, so the signal is raised by hand to act as a user edit.
        // The decomposed "I" plus circumflex still matches the picked text.
        Q_EMIT edit(field)->textEdited(edit(field)->text());
        pausePasses();
        // Appending a letter makes a new text, and it is sent in the decomposed form it was typed
        // in.
        QTest::keyClick(edit(field), Qt::Key_X);
        pausePasses();
        QCOMPARE(sentTexts(), QStringList({u"Pa"_qs, u"Paris, Île-de-France, Franc"_qs,
                                           u"Paris, I\u0302le-de-France, Francex"_qs}));
    }

    // A search still under way when a place is picked leaves nothing behind.
    void aLateAnswerAfterAPickLeavesTheListEmpty()
    {
        // Held answers let request 1 ("Pari") stay open while a row is picked.
        geocoder().holdSuggestions = true;
        CityField field(m_ui->model());
        field.show();
        QTest::keyClicks(edit(field), u"Par"_qs);
        pausePasses();
        geocoder().answerSuggestion(0, {parisFrance, parma});
        QCOMPARE(shownRows(field).size(), 2);
        QTest::keyClicks(edit(field), u"i"_qs);
        pausePasses();
        QCOMPARE(sentTexts(), QStringList({u"Par"_qs, u"Pari"_qs}));

        // The pick aborts the open request, and its late answer neither shows rows nor fills the
        // suggester's results.
        QTest::mouseClick(row(field, 0), Qt::LeftButton);
        QVERIFY(geocoder().suggestionRequests[1].aborted());
        geocoder().answerSuggestion(1, {parisFrance, parisTexas});
        QVERIFY(shownRows(field).isEmpty());
        QVERIFY(field.suggester().results().isEmpty());
    }

    // Return looks the typed text up at once and puts the suggestions away; the field keeps its focus.
    void returnLooksTheCityUp()
    {
        geocoder().suggestions.insert(u"Oslo"_qs, {{u"Oslo"_qs, u"Norway"_qs}});
        geocoder().places.insert(u"Oslo"_qs, {{Coordinate{59.91, 10.75}, u"Oslo"_qs, {}}});
        QWidget window;
        CityField field(m_ui->model(), &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit(field)->setFocus();
        QTest::keyClicks(edit(field), u"Oslo"_qs);
        QTRY_COMPARE(shownRows(field).size(), 1);
        // Return hides the rows at once, while the lookup and the model's place follow
        // asynchronously.
        QTest::keyClick(edit(field), Qt::Key_Return);
        QVERIFY(shownRows(field).isEmpty());
        QVERIFY(edit(field)->hasFocus());
        QTRY_COMPARE(m_ui->model().place(), u"Oslo"_qs);
        QCOMPARE(storedCity(), u"Oslo"_qs);
    }

    // A window gives its first field the focus as it opens; the city field lets it go shortly after.
    void theFieldLetsTheFocusGoOnceShown()
    {
        QWidget window;
        CityField field(m_ui->model(), &window);
        // The focus is placed before the window is shown, so showing the window is what hands the
        // edit the focus.
        edit(field)->setFocus();
        QSignalSpy focus(qApp, &QApplication::focusChanged);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // focusChanged passes (old, now). The wait ends once the edit appears as the old widget,
        // that is, once it has let the focus go.
        QTRY_VERIFY(std::any_of(focus.begin(), focus.end(), [&field](const QList<QVariant> &change) {
            return change.value(0).value<QWidget *>() == edit(field);
        }));
        QVERIFY(!edit(field)->hasFocus());
    }

    // The field against the geocoding search over HTTP: typing, picking a place, and the model's
    // place and forecast following it.
    void findsThePlaceOverHttp()
    {
        TestHttpServer server;
        // Both services are pointed at the local server through the fake settings store, and
        // OnlineGeocoder replaces the fake geocoder on the platform.
        m_ui->fakes.settings->setValue(u"geocodingBaseURL"_qs, server.baseUrl().toString());
        m_ui->fakes.settings->setValue(u"forecastBaseURL"_qs, server.baseUrl().toString());
        Platform::setGeocoder(std::make_unique<OnlineGeocoder>());
        server.reply(u"/v1/search"_qs,
                     {200, "application/json",
                      R"({"results":[{"name":"Paris","latitude":48.85,"longitude":2.35,"feature_code":"PPLC",)"
                      R"("admin1":"Île-de-France","country":"France","country_code":"FR"},)"
                      R"({"name":"Paris","latitude":33.66,"longitude":-95.55,"feature_code":"PPLA2",)"
                      R"("admin1":"Texas","country":"United States","country_code":"US"}]})"});
        server.handle(u"/v1/forecast"_qs, [](const TestHttpServer::Request &request) {
            // Requests that ask for quarter-hourly data get the minutely fixture; all others get
            // the plain forecast.
            const bool quarterHours = request.query.hasQueryItem(u"minutely_15"_qs);
            return TestHttpServer::Reply{200, "application/json",
                                         fixture(quarterHours ? u"minutely.json"_qs : u"forecast.json"_qs)};
        });
        // Clearing the overview first means the later has_value check can only pass once the
        // picked place's forecast has arrived.
        m_ui->model().setOverview(std::nullopt);

        CityField field(m_ui->model());
        field.show();
        QTest::keyClicks(edit(field), u"Pari"_qs);
        QTRY_COMPARE(shownRows(field), QStringList({u"Paris, Île-de-France, France"_qs, u"Paris, Texas, United States"_qs}));
        QCOMPARE(server.requests(u"/v1/search"_qs).value(0).query.queryItemValue(u"name"_qs), u"Pari"_qs);

        // Row 1 is the second result, the Texas entry.
        QTest::mouseClick(row(field, 1), Qt::LeftButton);
        QCOMPARE(storedCity(), u"Paris, Texas, United States"_qs);
        QTRY_VERIFY(m_ui->model().overview().has_value());
        QCOMPARE(m_ui->model().place(), u"Paris"_qs);
        QCOMPARE(m_ui->model().location(), std::optional(Coordinate{33.66, -95.55}));
        // The latitude is sent with four decimals, so 33.66 goes out as "33.6600".
        QCOMPARE(server.requests(u"/v1/forecast"_qs).value(0).query.queryItemValue(u"latitude"_qs), u"33.6600"_qs);
        // The suggestions' search and the pick's; the picked text is not searched as a suggestion.
        QCOMPARE(server.requests(u"/v1/search"_qs).size(), 2);
        QVERIFY(shownRows(field).isEmpty());
    }
};

PELMORA_TEST_MAIN(QApplication, TestCityField)
#include "tst_CityField.moc"
