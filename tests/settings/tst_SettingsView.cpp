/*
 * Tests the settings window end to end through SettingsFixture. The fixture builds a
 * SettingsWindow over the UiFixture model with SettingsServices whose opener, folder chooser and
 * login entry are recorded or scripted by the test. RecordingDesktopLayer is installed before each
 * test and removed after it, and tests read its call log to see what reached the desktop layer.
 * Stored values are written through the fixture's settings, and widgets are found by object name.
 * Several tests call static helpers of SettingsView and PhotographsSection directly, without a
 * window. Others check that opening the window or changes in the model write nothing back to the
 * stored settings.
 */
#include "FakeClock.h"
#include "FakeDesktopPictures.h"
#include "FakeLocationSource.h"
#include "MemorySettingsStore.h"
#include "RecordingDesktopLayer.h"
#include "UiFixture.h"
#include "display/ClockZones.h"
#include "model/DesktopLayer.h"
#include "model/WeatherModel.h"
#include "pictures/Gallery.h"
#include "settings/ArtistPicker.h"
#include "settings/PhotographsSection.h"
#include "settings/SettingsView.h"
#include "settings/SettingsWindow.h"
#include "settings/Social.h"
#include "views/ContinuousSlider.h"
#include "views/MinuteTicker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <deque>

namespace {

// The Settings window over the fixture's model, with an opener that notes the addresses, a
// folder chooser that gives the answers queued for it, a login entry that opens Pelmora while
// `loginEntryOpens`, and the login choices handed on.
struct SettingsFixture
{
    // Declared first so it is destroyed last, after the window that refers to its model.
    UiFixture ui;
    QList<QUrl> opened;
    // Each chooser call takes the front answer, so a test must queue one answer for every click of
    // the folder button. std::nullopt plays a cancelled chooser.
    std::deque<std::optional<QString>> folderAnswers;
    // The start folder handed to each chooser call, in call order.
    QStringList folderStarts;
    bool loginEntryOpens = true;
    QList<bool> loginChoices;
    // Created by open(); a test that never calls open() has no window, and child() needs one.
    std::unique_ptr<SettingsWindow> window;

    void open()
    {
        // The four services, in order: open an address, choose a folder, report whether the login
        // entry opens the program, and hand on a login choice.
        SettingsServices services{[this](const QUrl &url) { opened.append(url); },
                                  [this](QWidget *, const QString &start) {
                                      folderStarts.append(start);
                                      std::optional<QString> answer = folderAnswers.front();
                                      folderAnswers.pop_front();
                                      return answer;
                                  },
                                  [this] { return loginEntryOpens; },
                                  [this](bool on) { loginChoices.append(on); }};
        window = std::make_unique<SettingsWindow>(ui.model(), std::move(services));
        // The unique_ptr owns the window, so closing it (as myArtistsOpensThePicker does) must not
        // also delete it.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        // Waiting for exposure makes widget geometry and visibility meaningful for the checks that
        // follow.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    template<typename T = QWidget>
    T *child(const QString &name) const
    {
        // Looks the name up among all of the window's descendants, so names must be unique within
        // the window.
        return UiFixture::child<T>(*window, name);
    }
    // A click near the leading edge, where a check box's box and text are, whatever the row's width.
    void click(const QString &name) const
    {
        QAbstractButton *button = child<QAbstractButton>(name);
        // The click lands half a row height in from the left edge, at mid-height.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->height() / 2, button->height() / 2));
    }
    QWidget *form() const { return child<QScrollArea>(u"settingsView"_qs)->widget(); }
};

// What names a control to the user: a button's own text, a group's header, a label's text, or
// the label that stands before it in its row.
QString labelOf(const QWidget *widget)
{
    // Checks run in this order, so a widget that is both a button and something else is named by
    // its button text.
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        return group->title();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    // Searches the whole window for a label whose buddy is this widget. Without such a label, the
    // name is empty.
    const QList<QLabel *> labels = widget->window()->findChildren<QLabel *>();
    for (const QLabel *label : labels) {
        if (label->buddy() == widget)
            return label->text();
    }
    return {};
}

QStringList cities(const SettingsFixture &settings)
{
    QStringList names;
    // Rows are the clockRow children of the clockRows container, in the order findChildren returns
    // them.
    const QList<QWidget *> rows = settings.child(u"clockRows"_qs)->findChildren<QWidget *>(u"clockRow"_qs);
    for (const QWidget *row : rows)
        names.append(UiFixture::child<QLabel>(*row, u"clockCity"_qs)->text());
    return names;
}

QMenu *regionMenu(const SettingsFixture &settings, const QString &region)
{
    // Each top-level action of the "Add a city" menu is a region with its own submenu. The result
    // is null when no region has that text.
    const QList<QAction *> regions = settings.child<QPushButton>(u"addCityButton"_qs)->menu()->actions();
    for (QAction *action : regions) {
        if (action->text() == region)
            return action->menu();
    }
    return nullptr;
}

// The item of "Add a city" that adds the zone; none when it is not offered.
QAction *addItem(const SettingsFixture &settings, const QString &identifier)
{
    const QList<QAction *> regions = settings.child<QPushButton>(u"addCityButton"_qs)->menu()->actions();
    for (const QAction *region : regions) {
        for (QAction *item : region->menu()->actions()) {
            // Items are matched by the city name clockCityName gives for the zone, not by the zone
            // identifier itself.
            if (item->text() == clockCityName(identifier))
                return item;
        }
    }
    return nullptr;
}

QStringList actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts.append(action->text());
    return texts;
}

// Sets an environment variable for as long as it lives.
class ScopedVariable
{
public:
    // Records whether the variable was set and its old value before overwriting it, so the
    // destructor can put back exactly what was there.
    ScopedVariable(const char *name, const QString &value)
        : m_name(name)
        , m_was(qgetenv(name))
        , m_wasSet(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value.toUtf8());
    }
    ~ScopedVariable()
    {
        // A variable that did not exist before is unset again rather than left empty.
        if (m_wasSet)
            qputenv(m_name, m_was);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name passed in must outlive the object; string literals do.
    const char *m_name;
    QByteArray m_was;
    bool m_wasSet;
};

} // namespace

class TestSettingsView : public QObject
{
    Q_OBJECT

    RecordingDesktopLayer *m_layer = nullptr;

private Q_SLOTS:
    void init()
    {
        // Each test starts with a new recording layer, and its call log starts empty.
        m_layer = &RecordingDesktopLayer::install();
    }
    // Removes the recording layer so the next test installs its own.
    void cleanup() { DesktopLayer::install(nullptr); }

    void windowFrame()
    {
        SettingsFixture settings;
        settings.open();
        QCOMPARE(settings.window->windowTitle(), u"Pelmora Settings"_qs);
        // Equal minimum and maximum sizes fix the window at 480 by 640.
        QCOMPARE(settings.window->size(), QSize(480, 640));
        QCOMPARE(settings.window->minimumSize(), settings.window->maximumSize());
        // The form scrolls up and down only.
        QVERIFY(settings.form()->height() > 640);
        // The form is exactly as wide as the viewport, so only vertical scrolling is possible.
        QCOMPARE(settings.form()->width(), settings.child<QScrollArea>(u"settingsView"_qs)->viewport()->width());
        // Showing the form starts the model, once.
        QCOMPARE(settings.ui.fakes.location->locationRequests, 1);
        // Hiding and showing again must not ask the location source a second time.
        settings.window->hide();
        settings.window->show();
        QCOMPARE(settings.ui.fakes.location->locationRequests, 1);
    }

    // Every entry of the form, top to bottom, with the text that names it.
    void formOrderAndTexts()
    {
        SettingsFixture settings;
        // Turned on so the wallpaper rows, hidden otherwise, are visible and join the order check.
        settings.ui.settings().setValue(Keys::wallpaperActive, true);
        settings.open();
        const QList<std::pair<QString, QString>> entries{
            {u"openAtLoginToggle"_qs, u"Open Pelmora at login"_qs},
            {u"cityEdit"_qs, u"City (if location is off)"_qs},
            {u"picturesSection"_qs, u"Pictures"_qs},
            {u"pictureKindPicker"_qs, u"Show"_qs},
            {u"viewPicker"_qs, u"View"_qs},
            {u"choosePicker"_qs, u"Choose"_qs},
            {u"colorPicker"_qs, u"Color"_qs},
            {u"myArtistsToggle"_qs, u"My artists"_qs},
            {u"hourlyToggle"_qs, u"A new picture every hour"_qs},
            {u"photographsSection"_qs, u"Photographs"_qs},
            {u"photographsCaption"_qs,
             u"73 early photographs by 33 photographers, from Gustave Le Gray's seas to Carleton E. Watkins's Yosemite. "
             "Pick Photographs or Both above, or choose your favorites in My artists."_qs},
            {u"usePhotosToggle"_qs, u"Use my photos"_qs},
            {u"textSection"_qs, u"Text"_qs},
            {u"lookPicker"_qs, u"Look"_qs},
            {u"lookCaption"_qs, u"Auto uses dark text on pale pictures and white text on darker ones."_qs},
            {u"positionSection"_qs, u"Position"_qs},
            {u"positionCaption"_qs,
             u"Move or zoom the current picture so the part you want stays in view. Remembered for each picture."_qs},
            {u"returnToAutomaticButton"_qs, u"Return to automatic"_qs},
            {u"shadeSection"_qs, u"Shade"_qs},
            {u"shadeCaption"_qs, u"Darken the picture so the weather and your desktop icons stand out."_qs},
            {u"overallSlider"_qs, u"Overall"_qs},
            {u"vignetteSlider"_qs, u"Vignette (edges)"_qs},
            {u"behindTextSlider"_qs, u"Behind the text"_qs},
            {u"layerSlider"_qs, u"Pelmora layer"_qs},
            {u"layerCaption"_qs,
             u"How see-through the weather, titles, buttons and desktop bar are. The picture itself stays as it is."_qs},
            {u"resetShadeButton"_qs, u"Reset"_qs},
            {u"bigNumberSection"_qs, u"Big number"_qs},
            {u"bigNumberCaption"_qs, u"What the large number on the full-screen desktop and the window shows."_qs},
            {u"bigReadingPicker"_qs, u"Show"_qs},
            {u"wallpaperSection"_qs, u"Wallpaper"_qs},
            {u"autoWallpaperToggle"_qs, u"Change my wallpaper with the weather"_qs},
            {u"perDisplayToggle"_qs, u"A different picture on each display"_qs},
            {u"setWallpaperButton"_qs, u"Set the current picture as wallpaper"_qs},
            {u"turnOffWallpaperButton"_qs, u"Turn off Pelmora wallpaper and restore mine"_qs},
            {u"cornerMarkToggle"_qs, u"Show the corner mark to open Pelmora"_qs},
            {u"panelShadeToggle"_qs, u"Dark shade behind the panel"_qs},
            {u"wallpaperSettingsButton"_qs, u"Open desktop wallpaper settings"_qs},
            {u"worldClocksSection"_qs, u"World clocks"_qs},
            {u"worldClocksCaption"_qs, u"Shown on the full-screen desktop, under the weather."_qs},
            {u"addCityButton"_qs, u"Add a city"_qs},
            {u"followSection"_qs, u"Follow Pelmora"_qs},
            {u"alertsSection"_qs, u"Alerts"_qs},
            {u"rainAlertsToggle"_qs, u"Rain alerts on this computer"_qs},
            {u"creditsLine"_qs,
             u"Paintings and photographs from The Met Open Access. Weather by open-meteo.com."_qs},
        };
        // Starts below any possible top, so the first entry always passes.
        int above = -1;
        for (const auto &[name, text] : entries) {
            const QWidget *entry = settings.child(name);
            QVERIFY2(entry->isVisibleTo(settings.window.get()), qPrintable(name));
            QCOMPARE(labelOf(entry), text);
            // Tops are mapped into the form's coordinates, so entries in different sections
            // compare on one axis.
            const int top = entry->mapTo(settings.form(), QPoint(0, 0)).y();
            QVERIFY2(top > above, qPrintable(name + u" is not below the entry before it"_qs));
            above = top;
        }
        // These controls sit beside entries already listed rather than on rows of their own, so
        // only their texts are checked.
        QCOMPARE(settings.child<QPushButton>(u"temperatureSegment"_qs)->text(), u"Temperature"_qs);
        QCOMPARE(settings.child<QPushButton>(u"timeSegment"_qs)->text(), u"Time"_qs);
        QCOMPARE(settings.child<QPushButton>(u"updateWallpaperButton"_qs)->text(), u"Update my wallpaper"_qs);
        QCOMPARE(settings.child<QPushButton>(u"applyToWallpaperButton"_qs)->text(), u"Apply to wallpaper"_qs);

        // Collects every item text of the named combo box, index by index.
        const auto choices = [&](const QString &name) {
            QStringList texts;
            const auto *picker = settings.child<QComboBox>(name);
            for (int i = 0; i < picker->count(); ++i)
                texts.append(picker->itemText(i));
            return texts;
        };
        QCOMPARE(choices(u"pictureKindPicker"_qs), (QStringList{u"Paintings"_qs, u"Photographs"_qs, u"Both"_qs}));
        QCOMPARE(choices(u"viewPicker"_qs), (QStringList{u"Complete"_qs, u"Simple"_qs, u"Wallpaper"_qs}));
        QCOMPARE(choices(u"choosePicker"_qs), (QStringList{u"Match the weather"_qs, u"Picture of the day"_qs}));
        QCOMPARE(choices(u"colorPicker"_qs), (QStringList{u"Original"_qs, u"Natural"_qs, u"Vivid"_qs, u"Black & white"_qs,
                                                          u"Cyan"_qs, u"Dark sepia"_qs}));
        QCOMPARE(choices(u"lookPicker"_qs), (QStringList{u"Auto"_qs, u"Dark (white text)"_qs, u"Light (dark text)"_qs}));
    }

    // The login toggle shows what the login entry will do, whatever is stored, each time the
    // window is shown; opening the window hands nothing on, and each click of the user's is stored
    // and handed on once.
    void openAtLogin_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("entryOpens");
        QTest::newRow("on, entry on") << true << true;
        QTest::newRow("on, entry disabled") << true << false;
        QTest::newRow("off, entry on") << false << true;
        QTest::newRow("off, no entry") << false << false;
    }
    void openAtLogin()
    {
        QFETCH(bool, stored);
        QFETCH(bool, entryOpens);
        SettingsFixture settings;
        settings.ui.settings().setValue(Keys::openAtLogin, stored);
        settings.loginEntryOpens = entryOpens;
        settings.open();
        auto *toggle = settings.child<QAbstractButton>(u"openAtLoginToggle"_qs);
        // The toggle shows what the login entry reports, not the stored value. In the "on, entry
        // disabled" row, it is off although true is stored.
        QCOMPARE(toggle->isChecked(), entryOpens);
        settings.window->hide();
        settings.window->show();
        QCOMPARE(toggle->isChecked(), entryOpens);
        QVERIFY(settings.loginChoices.isEmpty());
        // Opening the window leaves the stored value untouched, even when it disagrees with the
        // entry.
        QCOMPARE(settings.ui.settings().value(Keys::openAtLogin), stored);

        settings.click(u"openAtLoginToggle"_qs);
        // A click flips the shown state, so both the stored value and the choice handed on become
        // the opposite of what the entry reported.
        QCOMPARE(settings.ui.settings().value(Keys::openAtLogin), !entryOpens);
        QCOMPARE(settings.loginChoices, QList<bool>{!entryOpens});
        // Changed elsewhere meanwhile, the entry shows as it is when the window comes back.
        settings.window->hide();
        settings.window->show();
        // The fake entry still reports its old state, so reshowing the window brings the toggle
        // back to it, and no further choice is handed on.
        QCOMPARE(toggle->isChecked(), entryOpens);
        QCOMPARE(settings.loginChoices, QList<bool>{!entryOpens});
    }

    void creditsNameTheForecastProvider()
    {
        SettingsFixture settings;
        // The domain is read from the settings store when the window is built, so it must be
        // written before open().
        settings.ui.fakes.settings->setValue(u"forecastProviderDomain"_qs, u"forecast.example"_qs);
        settings.open();
        QVERIFY(settings.child<QLabel>(u"creditsLine"_qs)->text().endsWith(u"Weather by forecast.example."_qs));
    }

    // The credits name only the sources the catalog works are credited to.
    void creditsNameTheCatalogsSources_data()
    {
        QTest::addColumn<QList<QUrl>>("addresses");
        QTest::addColumn<QString>("expected");
        const QUrl met(u"https://images.metmuseum.org/CRDImages/ph/original/DP1.jpg"_qs);
        const QUrl archives(u"https://catalog.archives.gov/media/1.jpg"_qs);
        // The Met address appears twice, yet its source is named once. Ids count 1, 2, 3 as each
        // work is added.
        QTest::newRow("both") << QList<QUrl>{met, archives, met}
                              << u"Paintings and photographs from The Met Open Access and the US National Archives. "
                                 "Weather by open-meteo.com."_qs;
        QTest::newRow("the Met alone") << QList<QUrl>{met}
                                       << u"Paintings and photographs from The Met Open Access. Weather by open-meteo.com."_qs;
        QTest::newRow("the archives alone")
            << QList<QUrl>{archives} << u"Paintings and photographs from the US National Archives. Weather by open-meteo.com."_qs;
        // With no works, the credits keep only the weather sentence.
        QTest::newRow("no works") << QList<QUrl>{} << u"Weather by open-meteo.com."_qs;
    }

    void creditsNameTheCatalogsSources()
    {
        QFETCH(QList<QUrl>, addresses);
        QFETCH(QString, expected);
        QList<Painting> works;
        for (const QUrl &address : addresses) {
            Painting work;
            work.id = works.size() + 1;
            work.url = address;
            works.append(work);
        }
        QCOMPARE(SettingsView::creditsText(works, u"open-meteo.com"_qs), expected);
    }

    // The caption names the photographers of the seas and of Yosemite only when the catalog holds
    // works of theirs, and counts each photographer of its works once. The fixture lists Le Gray,
    // without a work, and Watkins twice.
    void photographsCaption_data()
    {
        QTest::addColumn<QList<Painting>>("photos");
        QTest::addColumn<Gallery::Highlights>("highlights");
        QTest::addColumn<QString>("expected");
        const QString pick = u" Pick Photographs or Both above, or choose your favorites in My artists."_qs;
        QList<Gallery::Artist> artists;
        Gallery::Highlights highlights;
        // Loads the fixture catalog and fills both the artist list and the highlights map used by
        // the rows below.
        const QList<Painting> photos = loadCatalog(u"PhotosWithoutLeGray"_qs, artists,
                                                   QStringLiteral(PELMORA_FIXTURES_DIR "/catalogs"), &highlights);
        QCOMPARE(photos.size(), 3);
        QTest::newRow("without Le Gray")
            << photos << highlights << u"3 early photographs by 2 photographers, from Carleton E. Watkins's Yosemite."_qs + pick;
        // A copy with the seas highlight pointed at a different artist and the Yosemite entry
        // removed, so only the seas clause remains.
        Gallery::Highlights seasOnly = highlights;
        seasOnly[u"seas"_qs] = u"felix-teynard"_qs;
        seasOnly.remove(u"yosemite"_qs);
        QTest::newRow("seas alone") << photos << seasOnly
                                    << u"3 early photographs by 2 photographers, from Félix Teynard's seas."_qs + pick;
        // With no photos and no highlights, both counts are zero and no "from" clause is written.
        QTest::newRow("empty") << QList<Painting>{} << Gallery::Highlights{}
                               << u"0 early photographs by 0 photographers."_qs + pick;
    }

    void photographsCaption()
    {
        QFETCH(QList<Painting>, photos);
        QFETCH(Gallery::Highlights, highlights);
        QFETCH(QString, expected);
        QCOMPARE(PhotographsSection::caption(photos, highlights), expected);
    }

    void viewPicker_data()
    {
        QTest::addColumn<bool>("simple");
        QTest::addColumn<bool>("wallpaper");
        QTest::addColumn<QString>("shown");
        // Wallpaper mode wins over simple when both are stored.
        QTest::newRow("neither") << false << false << u"Complete"_qs;
        QTest::newRow("simple") << true << false << u"Simple"_qs;
        QTest::newRow("wallpaper") << false << true << u"Wallpaper"_qs;
        QTest::newRow("both") << true << true << u"Wallpaper"_qs;
    }

    // The picker shows the mode the settings give; a choice goes to the view mode operation, which
    // writes the settings itself.
    void viewPicker()
    {
        QFETCH(bool, simple);
        QFETCH(bool, wallpaper);
        QFETCH(QString, shown);
        SettingsFixture settings;
        settings.ui.settings().setValue(Keys::simpleView, simple);
        settings.ui.settings().setValue(Keys::wallpaperMode, wallpaper);
        settings.open();
        auto *picker = settings.child<QComboBox>(u"viewPicker"_qs);
        QCOMPARE(picker->currentText(), shown);

        QSignalSpy written(&settings.ui.settings(), &StoredSettings::changed);
        picker->setFocus();
        // Home first puts the picker at index 0 whatever it showed. The layer log is cleared
        // afterwards so any call Home caused is not counted.
        QTest::keyClick(picker, Qt::Key_Home);
        m_layer->calls.clear();
        QTest::keyClick(picker, Qt::Key_Down);
        // Down selects index 1, "Simple". The choice reaches the layer as setViewMode(1), and the
        // recording layer itself writes nothing, so no settings change is seen.
        QCOMPARE(m_layer->calls, QStringList{u"setViewMode(1)"_qs});
        QCOMPARE(written.count(), 0);
    }

    void pickersWrite()
    {
        SettingsFixture settings;
        settings.ui.showPicture();
        settings.open();
        QSignalSpy styled(&settings.ui.model(), &WeatherModel::styledChanged);
        QSignalSpy painting(&settings.ui.model(), &WeatherModel::paintingChanged);
        auto *color = settings.child<QComboBox>(u"colorPicker"_qs);
        color->setFocus();
        // End selects the last of the six colour choices, index 5.
        QTest::keyClick(color, Qt::Key_End);
        QCOMPARE(settings.ui.model().settings().value(Keys::artStyle), 5);
        // The picture shown is styled again, not chosen again.
        QTRY_COMPARE(styled.count(), 1);
        QCOMPARE(painting.count(), 0);

        auto *kind = settings.child<QComboBox>(u"pictureKindPicker"_qs);
        // A nonzero offset is set first to show that changing the picture kind resets it to 0.
        settings.ui.model().settings().setValue(Keys::paintingOffset, 3);
        kind->setFocus();
        QTest::keyClick(kind, Qt::Key_End);
        // End selects "Both", index 2.
        QCOMPARE(settings.ui.model().settings().value(Keys::pictureKind), 2);
        QCOMPARE(settings.ui.model().settings().value(Keys::paintingOffset), 0);

        auto *choose = settings.child<QComboBox>(u"choosePicker"_qs);
        choose->setFocus();
        QTest::keyClick(choose, Qt::Key_End);
        // End selects "Picture of the day", stored as matchWeather false.
        QCOMPARE(settings.ui.model().settings().value(Keys::matchWeather), false);

        auto *look = settings.child<QComboBox>(u"lookPicker"_qs);
        look->setFocus();
        QTest::keyClick(look, Qt::Key_End);
        QCOMPARE(settings.ui.model().settings().value(Keys::textLook), u"light"_qs);

        settings.click(u"timeSegment"_qs);
        QCOMPARE(settings.ui.settings().value(Keys::bigReading), u"time"_qs);
        // The two segments are exclusive: choosing "Time" unchecks "Temperature".
        QVERIFY(!settings.child<QPushButton>(u"temperatureSegment"_qs)->isChecked());

        settings.click(u"hourlyToggle"_qs);
        QVERIFY(settings.ui.model().settings().value(Keys::hourlyPainting));
        settings.click(u"myArtistsToggle"_qs);
        QVERIFY(settings.ui.model().settings().value(Keys::useMyArtists));
        settings.click(u"rainAlertsToggle"_qs);
        QVERIFY(settings.ui.model().settings().value(Keys::rainAlerts));
        settings.click(u"perDisplayToggle"_qs);
        QVERIFY(settings.ui.model().settings().value(Keys::perDisplay));
    }

    // A wheel turn over a control the user has not focused scrolls the form and changes nothing;
    // once the control has the focus, the wheel is the control's.
    void wheelScrollsTheForm_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("takesTheWheel");
        // Every picker and slider takes the wheel once focused. The segment button never does, so
        // its row stops after the unfocused half.
        for (const QString &picker : {u"pictureKindPicker"_qs, u"viewPicker"_qs, u"choosePicker"_qs, u"colorPicker"_qs,
                                      u"lookPicker"_qs})
            QTest::newRow(qPrintable(picker)) << picker << true;
        for (const QString &slider : {u"leftRightSlider"_qs, u"upDownSlider"_qs, u"zoomSlider"_qs, u"overallSlider"_qs,
                                      u"vignetteSlider"_qs, u"behindTextSlider"_qs, u"layerSlider"_qs})
            QTest::newRow(qPrintable(slider)) << slider << true;
        QTest::newRow("temperatureSegment") << u"temperatureSegment"_qs << false;
    }
    void wheelScrollsTheForm()
    {
        QFETCH(QString, control);
        QFETCH(bool, takesTheWheel);
        SettingsFixture settings;
        settings.ui.showPicture();
        // The stored shade and opacity values sit inside their sliders' ranges, leaving room for a
        // wheel turn to move them.
        settings.ui.settings().setValue(Keys::shadeOverall, 0.3);
        settings.ui.settings().setValue(Keys::layerOpacity, 0.6);
        settings.open();
        auto *area = settings.child<QScrollArea>(u"settingsView"_qs);
        QWidget *target = settings.child(control);
        // The control in the middle of the view, with room to scroll on.
        QScrollBar *scroll = area->verticalScrollBar();
        // Scrolls so the control's centre sits half a viewport below the top.
        scroll->setValue(target->mapTo(settings.form(), target->rect().center()).y() - area->viewport()->height() / 2);
        // Confirms there is room left to scroll down, so the scroll checks can see movement.
        QVERIFY(scroll->value() < scroll->maximum());

        QSignalSpy written(&settings.ui.settings(), &StoredSettings::changed);
        QSignalSpy moved(&settings.ui.model(), &WeatherModel::focusChanged);
        QSignalSpy zoomed(&settings.ui.model(), &WeatherModel::zoomChanged);
        m_layer->calls.clear();
        for (const int notches : {-1, 1}) {
            const int before = scroll->value();
            UiFixture::turnWheel(target, notches);
            // A positive notch scrolls up, lowering the scroll value; a negative notch raises it.
            QVERIFY(notches > 0 ? scroll->value() < before : scroll->value() > before);
        }
        QCOMPARE(written.count(), 0);
        // The position and zoom sliders act on the model's focus and zoom, so those signals are
        // watched as well as stored writes and layer calls.
        QCOMPARE(moved.count() + zoomed.count(), 0);
        QCOMPARE(m_layer->calls, QStringList());
        QVERIFY(!target->hasFocus());
        if (!takesTheWheel)
            return;

        // A tab-reason focus is what hands the control the wheel.
        target->setFocus(Qt::TabFocusReason);
        const int position = scroll->value();
        // One way or the other: the control may stand at one end.
        UiFixture::turnWheel(target, 1);
        // If the first turn changed nothing, the control was at that end of its range, so the
        // other direction is tried.
        if (written.isEmpty() && m_layer->calls.isEmpty() && moved.isEmpty() && zoomed.isEmpty())
            UiFixture::turnWheel(target, -1);
        QVERIFY(!written.isEmpty() || !m_layer->calls.isEmpty() || !moved.isEmpty() || !zoomed.isEmpty());
        // While the control holds the wheel, the form does not scroll.
        QCOMPARE(scroll->value(), position);
    }

    void myArtistsButton_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("title");
        QTest::newRow("none") << QString() << u"Choose…"_qs;
        // Three comma-separated entries give "3 chosen…".
        QTest::newRow("three") << u"a1,b2,c3"_qs << u"3 chosen…"_qs;
    }

    void myArtistsButton()
    {
        QFETCH(QString, stored);
        QFETCH(QString, title);
        SettingsFixture settings;
        settings.ui.settings().setValue(Keys::myArtists, stored);
        settings.open();
        QCOMPARE(settings.child<QPushButton>(u"myArtistsButton"_qs)->text(), title);
    }

    // "My artists" opens a new picker over the window each time; hiding or closing the window
    // dismisses it.
    void myArtistsOpensThePicker()
    {
        SettingsFixture settings;
        settings.open();
        settings.click(u"myArtistsButton"_qs);
        // The picker is looked up as a child of the window, which also confirms where it is
        // parented.
        QPointer<ArtistPicker> picker = settings.window->findChild<ArtistPicker *>();
        QVERIFY(picker);
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->parentWidget(), settings.window.get());
        QCOMPARE(picker->windowModality(), Qt::WindowModal);
        picker->reject();
        // The picker is deleted after it is rejected, but later, so the QPointer is polled until
        // it clears.
        QTRY_VERIFY(!picker);

        for (const bool closing : {false, true}) {
            settings.window->show();
            settings.click(u"myArtistsButton"_qs);
            picker = settings.window->findChild<ArtistPicker *>();
            QVERIFY(picker && picker->isVisible());
            QSignalSpy rejected(picker.data(), &QDialog::rejected);
            if (closing)
                settings.window->close();
            else
                settings.window->hide();
            // Hiding or closing the window rejects the open picker exactly once.
            QCOMPARE(rejected.count(), 1);
            QTRY_VERIFY(!picker);
        }
    }

    void folderButton_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("title");
        QTest::newRow("none") << QString() << u"Choose folder…"_qs;
        // A folder that no longer exists still shows its last path component.
        QTest::newRow("gone") << u"/nowhere/at/all/Trips"_qs << u"Trips"_qs;
        QTest::newRow("there") << QDir::tempPath() << QFileInfo(QDir::tempPath()).fileName();
        QTest::newRow("trailing slash") << u"/nowhere/Trips/"_qs << u"Trips"_qs;
        // The root has no last component and is shown as "/".
        QTest::newRow("root") << u"/"_qs << u"/"_qs;
    }

    void folderButton()
    {
        QFETCH(QString, stored);
        QFETCH(QString, title);
        SettingsFixture settings;
        settings.ui.settings().setValue(Keys::photoFolder, stored);
        settings.open();
        QCOMPARE(PhotographsSection::folderTitle(stored), title);
        QCOMPARE(settings.child<QPushButton>(u"photoFolderButton"_qs)->text(), title);
    }

    // A folder's name is shown as it is, an "&" too.
    void folderNameShownAsItIs()
    {
        SettingsFixture settings;
        settings.ui.settings().setValue(Keys::photoFolder, u"/home/me/R&D"_qs);
        settings.open();
        auto *button = settings.child<QPushButton>(u"photoFolderButton"_qs);
        // The "&" is doubled so the button shows it literally instead of taking it as a mnemonic;
        // the empty shortcut confirms none was made.
        QCOMPARE(button->text(), u"R&&D"_qs);
        QVERIFY(button->shortcut().isEmpty());
    }

    void cancelledChooserChangesNothing()
    {
        SettingsFixture settings;
        settings.ui.settings().setValue(Keys::photoFolder, u"/home/me/Trips"_qs);
        settings.folderAnswers = {std::nullopt};
        settings.open();
        QSignalSpy written(&settings.ui.settings(), &StoredSettings::changed);
        settings.click(u"photoFolderButton"_qs);
        QCOMPARE(settings.folderStarts.size(), 1);
        // A cancelled choice writes nothing, and the "use photos" setting stays off.
        QCOMPARE(written.count(), 0);
        QCOMPARE(settings.ui.model().settings().value(Keys::photoFolder), u"/home/me/Trips"_qs);
        QVERIFY(!settings.ui.model().settings().value(Keys::usePhotos));
    }

    // The chooser opens at the stored folder while it is there, else at the pictures folder (the
    // home folder when there is none), and says what it asks for.
    void folderChooserStart()
    {
        const QString home = QDir::homePath();
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        // The pictures folder must lie under the home folder before it is removed. Once it is
        // gone, an empty stored path falls back to home.
        QVERIFY(pictures.startsWith(home + u'/'));
        QDir(pictures).removeRecursively();
        QTemporaryDir trips;
        QCOMPARE(PhotographsSection::chooserStart(trips.path()), trips.path());
        QCOMPARE(PhotographsSection::chooserStart(QString()), home);
        QVERIFY(QDir().mkpath(pictures));
        // A stored folder that does not exist falls back to the pictures folder once that folder
        // exists.
        QCOMPARE(PhotographsSection::chooserStart(u"/nowhere/Trips"_qs), pictures);
        QCOMPARE(PhotographsSection::chooserStart(QString()), pictures);

        SettingsFixture settings;
        settings.ui.settings().setValue(Keys::photoFolder, trips.path());
        settings.folderAnswers = {std::nullopt};
        settings.open();
        settings.click(u"photoFolderButton"_qs);
        QCOMPARE(settings.folderStarts, QStringList{trips.path()});

        // The program's own chooser.
        QString title;
        QString shown;
        // The zero-delay timer fires inside the chooser's modal loop. It reads the dialog's title
        // and folder and then rejects it, so chooseFolder returns no folder.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            title = dialog->windowTitle();
            shown = dialog->directory().absolutePath();
            dialog->reject();
        });
        // The program's real services, with empty opener and login callbacks, since only the
        // chooser is used.
        const std::optional<QString> chosen = SettingsServices::program({}, {}).chooseFolder(nullptr, trips.path());
        QVERIFY(!chosen);
        QCOMPARE(title, u"Choose Your Photo Folder"_qs);
        QCOMPARE(shown, trips.path());
    }

    void chosenFolderIsUsed()
    {
        SettingsFixture settings;
        settings.folderAnswers = {u"/home/me/Holidays"_qs};
        settings.open();
        QStringList written;
        connect(&settings.ui.settings(), &StoredSettings::changed, &settings.ui.settings(),
                [&](const QString &key) { written.append(key); });
        settings.click(u"photoFolderButton"_qs);
        // The folder is written first, then "use photos" is turned on.
        QCOMPARE(written, (QStringList{u"photoFolder"_qs, u"usePhotos"_qs}));
        QCOMPARE(settings.ui.model().settings().value(Keys::photoFolder), u"/home/me/Holidays"_qs);
        QVERIFY(settings.ui.model().settings().value(Keys::usePhotos));
        QCOMPARE(settings.child<QPushButton>(u"photoFolderButton"_qs)->text(), u"Holidays"_qs);
        QVERIFY(settings.child<QAbstractButton>(u"usePhotosToggle"_qs)->isChecked());
    }

    // Opening the window, and the model changing under it, write nothing: not even a stored
    // value outside its control's range is brought into it, and the picture's focus is not taken
    // for the user's own.
    void openingWritesNothing()
    {
        SettingsFixture settings;
        settings.ui.showPicture();
        StoredSettings &stored = settings.ui.settings();
        // The overall shade is set above its slider's range, the edges below, and the layer
        // opacity below. The style and kind are out-of-range indexes, and the reading and look are
        // unknown texts.
        stored.setValue(Keys::shadeOverall, 5.0);
        stored.setValue(Keys::shadeEdges, -1.0);
        stored.setValue(Keys::layerOpacity, 0.1);
        stored.setValue(Keys::artStyle, 9);
        stored.setValue(Keys::pictureKind, 7);
        stored.setValue(Keys::bigReading, u"moon"_qs);
        stored.setValue(Keys::textLook, u"sepia"_qs);
        stored.setValue(Keys::worldClocks, u"Europe/Paris,,Nowhere/Land"_qs);
        // Written straight to the store so it bypasses the stored settings layer.
        settings.ui.fakes.settings->setValue(u"dockShade"_qs, u"maybe"_qs);
        settings.ui.model().setZoom(7);
        QSignalSpy written(&stored, &StoredSettings::changed);

        settings.open();
        // Grabbing forces a full layout and paint, so any write caused by drawing would also be
        // caught.
        settings.window->grab();
        // Model changes made after opening must reach the controls without being stored or marked
        // as the user's.
        settings.ui.model().setFocusPoint({0.1, 0.9});
        settings.ui.model().setZoom(2);
        settings.ui.model().setStyled(QImage(8, 8, QImage::Format_RGB32));

        QCOMPARE(written.count(), 0);
        QVERIFY(!settings.ui.model().focusIsCustom());
        QCOMPARE(stored.value(Keys::shadeOverall), 5.0);
        QCOMPARE(stored.value(Keys::layerOpacity), 0.1);
        QCOMPARE(stored.value(Keys::artStyle), 9);
        // The sliders show stored values clamped to their ranges: 5.0 is shown as the top, 0.6,
        // and 0.1 as the bottom, 0.25, while the stored values stay as they were.
        QCOMPARE(settings.child<ContinuousSlider>(u"overallSlider"_qs)->amount(), 0.6);
        QCOMPARE(settings.child<ContinuousSlider>(u"layerSlider"_qs)->amount(), 0.25);
        QVERIFY(qAbs(settings.child<ContinuousSlider>(u"zoomSlider"_qs)->amount() - 2.0) < 0.001);
        // An out-of-range kind or an unknown look leaves the picker with no selection rather than
        // a guessed one.
        QCOMPARE(settings.child<QComboBox>(u"pictureKindPicker"_qs)->currentIndex(), -1);
        QCOMPARE(settings.child<QComboBox>(u"lookPicker"_qs)->currentIndex(), -1);
        // An unknown reading checks neither segment.
        QVERIFY(!settings.child<QPushButton>(u"temperatureSegment"_qs)->isChecked());
        QVERIFY(!settings.child<QPushButton>(u"timeSegment"_qs)->isChecked());
        // A text that is no Bool counts as on.
        QVERIFY(settings.child<QAbstractButton>(u"panelShadeToggle"_qs)->isChecked());
    }

    void shadeSliders()
    {
        SettingsFixture settings;
        settings.open();
        const auto slide = [&](const QString &name, Qt::Key key) { QTest::keyClick(settings.child<ContinuousSlider>(name), key); };
        // End and Home move a slider to an end of its range. These are the stored values at each
        // end.
        slide(u"overallSlider"_qs, Qt::Key_End);
        QCOMPARE(settings.ui.settings().value(Keys::shadeOverall), 0.6);
        slide(u"vignetteSlider"_qs, Qt::Key_End);
        QCOMPARE(settings.ui.settings().value(Keys::shadeEdges), 0.9);
        slide(u"behindTextSlider"_qs, Qt::Key_End);
        QCOMPARE(settings.ui.settings().value(Keys::shadeText), 1.3);
        slide(u"layerSlider"_qs, Qt::Key_Home);
        QCOMPARE(settings.ui.settings().value(Keys::layerOpacity), 0.25);
        // The sliders follow the setting, whoever writes it.
        settings.ui.settings().setValue(Keys::shadeText, 0.65);
        QCOMPARE(settings.child<ContinuousSlider>(u"behindTextSlider"_qs)->amount(), 0.65);
    }

    // "Reset" leaves no shade at all, edges and text included, the layer in full and the Original
    // colours, and styles the picture once.
    void reset()
    {
        SettingsFixture settings;
        settings.ui.showPicture();
        StoredSettings &stored = settings.ui.settings();
        stored.setValue(Keys::artStyle, int(ArtStyle::vivid));
        stored.setValue(Keys::shadeOverall, 0.3);
        stored.setValue(Keys::shadeEdges, 0.35);
        stored.setValue(Keys::shadeText, 1.0);
        stored.setValue(Keys::layerOpacity, 0.5);
        settings.open();
        // The stored style restyles the picture at the end of the turn: that styling is not the reset's.
        settleStylings();
        QSignalSpy styled(&settings.ui.model(), &WeatherModel::styledChanged);
        settings.click(u"resetShadeButton"_qs);
        QCOMPARE(stored.value(Keys::shadeOverall), 0.0);
        QCOMPARE(stored.value(Keys::shadeEdges), 0.0);
        QCOMPARE(stored.value(Keys::shadeText), 0.0);
        QCOMPARE(stored.value(Keys::layerOpacity), 1.0);
        QCOMPARE(stored.value(Keys::artStyle), int(ArtStyle::original));
        settleStylings();
        QCOMPARE(styled.count(), 1);
        QCOMPARE(settings.child<ContinuousSlider>(u"vignetteSlider"_qs)->amount(), 0.0);
        QCOMPARE(settings.child<QComboBox>(u"colorPicker"_qs)->currentText(), u"Original"_qs);
        // The reset reaches no wallpaper: the fake desktop's log stays empty.
        QVERIFY(settings.ui.fakes.desktop->log.isEmpty());
    }

    // The wallpaper buttons are there while the wallpaper is Pelmora's; "Return to automatic"
    // acts while the picture's focus is the user's own.
    void rowsFollowTheModel()
    {
        SettingsFixture settings;
        settings.ui.showPicture();
        settings.open();
        QWidget *window = settings.window.get();
        // With the wallpaper not active, none of the three wallpaper buttons is visible.
        for (const QString &name : {u"applyToWallpaperButton"_qs, u"updateWallpaperButton"_qs, u"turnOffWallpaperButton"_qs})
            QVERIFY2(!settings.child(name)->isVisibleTo(window), qPrintable(name));
        auto *automatic = settings.child<QPushButton>(u"returnToAutomaticButton"_qs);
        QVERIFY(!automatic->isEnabled());

        // Home on the left-right slider moves the focus point, which makes the focus custom and
        // enables the button.
        QTest::keyClick(settings.child<ContinuousSlider>(u"leftRightSlider"_qs), Qt::Key_Home);
        QVERIFY(settings.ui.model().focusIsCustom());
        QVERIFY(automatic->isEnabled());
        QTest::mouseClick(automatic, Qt::LeftButton);
        QVERIFY(!settings.ui.model().focusIsCustom());
        QVERIFY(!automatic->isEnabled());

        // Activating the wallpaper shows the buttons at once.
        settings.ui.model().settings().setValue(Keys::wallpaperActive, true);
        for (const QString &name : {u"applyToWallpaperButton"_qs, u"updateWallpaperButton"_qs, u"turnOffWallpaperButton"_qs})
            QVERIFY2(settings.child(name)->isVisibleTo(window), qPrintable(name));
        // Side by side at the row's end, apart.
        const QWidget *apply = settings.child(u"applyToWallpaperButton"_qs);
        // Polled because the row lays out after the buttons appear. There must be more than four
        // pixels between the buttons.
        QTRY_VERIFY(apply->x() > automatic->geometry().right() + 4);
    }

    // The overlay toggles store their choice and rebuild the overlays, also while the wallpaper
    // is not Pelmora's: the desktop layer then shows none, and the choice holds for later.
    void overlayToggles()
    {
        SettingsFixture settings;
        settings.open();
        // The wallpaper is not active, yet the toggles still store their choices and rebuild the
        // overlays.
        QVERIFY(!settings.ui.model().settings().value(Keys::wallpaperActive));
        const auto *mark = settings.child<QAbstractButton>(u"cornerMarkToggle"_qs);
        const auto *shade = settings.child<QAbstractButton>(u"panelShadeToggle"_qs);
        QVERIFY(mark->isChecked());
        QVERIFY(shade->isChecked());
        // No stored value is present, and the shade toggle shows as on.
        QVERIFY(!settings.ui.fakes.settings->contains(u"dockShade"_qs));

        settings.click(u"cornerMarkToggle"_qs);
        QCOMPARE(settings.ui.settings().value(Keys::wallpaperPillHidden), true);
        QCOMPARE(m_layer->calls, QStringList{u"showOverlays"_qs});
        settings.click(u"panelShadeToggle"_qs);
        // The shade choice is stored as a boolean in the raw store under its own key.
        QCOMPARE(settings.ui.fakes.settings->value(u"dockShade"_qs), QVariant(false));
        // Each toggle click asks the layer for one rebuild of the overlays.
        QCOMPARE(m_layer->calls, (QStringList{u"showOverlays"_qs, u"showOverlays"_qs}));
        settings.click(u"cornerMarkToggle"_qs);
        QCOMPARE(settings.ui.settings().value(Keys::wallpaperPillHidden), false);
        QVERIFY(mark->isChecked());
        QVERIFY(!shade->isChecked());
    }

    void worldClocks_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("rows");
        // The action is "add" or "remove" followed by a zone identifier. With an empty action
        // nothing is done, and a null storedAfter means the stored list must stay as it was.
        QTest::addColumn<QString>("action"); // "add <id>", "remove <id>" or empty
        QTest::addColumn<QString>("storedAfter");

        QTest::newRow("none") << QString() << QStringList() << QString() << QString();
        // The empty piece and the unknown zone are not shown. The first change writes them out and
        // appends the new zone.
        QTest::newRow("dropped pieces go at the first change")
            << u"Europe/Paris,,Nowhere/Land,Asia/Tokyo"_qs << QStringList{u"Paris"_qs, u"Tokyo"_qs}
            << u"add Australia/Sydney"_qs << u"Europe/Paris,Asia/Tokyo,Australia/Sydney"_qs;
        // Removing a row removes every entry of its zone, duplicates included.
        QTest::newRow("remove takes every entry")
            << u"Europe/Paris,Asia/Tokyo,Europe/Paris"_qs << QStringList{u"Paris"_qs, u"Tokyo"_qs, u"Paris"_qs}
            << u"remove Europe/Paris"_qs << u"Asia/Tokyo"_qs;
        QTest::newRow("city names") << u"America/Los_Angeles,America/New_York"_qs
                                    << QStringList{u"Los Angeles"_qs, u"New York"_qs} << QString()
                                    << u"America/Los_Angeles,America/New_York"_qs;
    }

    void worldClocks()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, rows);
        QFETCH(QString, action);
        QFETCH(QString, storedAfter);
        SettingsFixture settings;
        settings.ui.settings().setValue(Keys::worldClocks, stored);
        settings.open();
        QCOMPARE(cities(settings), rows);
        const QList<QWidget *> shown = settings.child(u"clockRows"_qs)->findChildren<QWidget *>(u"clockRow"_qs);
        for (const QWidget *row : shown) {
            const QString time = UiFixture::child<QLabel>(*row, u"clockTime"_qs)->text();
            // Each row's time is checked only for the colon, whatever the zone's hour.
            QVERIFY2(time.contains(u':'), qPrintable(time));
            QCOMPARE(UiFixture::child<QAbstractButton>(*row, u"removeClockButton"_qs)->toolTip(), u"Remove"_qs);
        }

        if (action.startsWith(u"add ")) {
            // The text after "add " is the zone identifier.
            QAction *item = addItem(settings, action.mid(4));
            QVERIFY(item);
            item->trigger();
        } else if (action.startsWith(u"remove ")) {
            const QString id = action.mid(7);
            for (QWidget *row : shown) {
                // Each row carries its zone identifier in the "zone" property. The first matching
                // row is clicked.
                if (row->property("zone").toString() == id) {
                    QTest::mouseClick(UiFixture::child<QAbstractButton>(*row, u"removeClockButton"_qs), Qt::LeftButton);
                    break;
                }
            }
        }
        QCOMPARE(settings.ui.settings().value(Keys::worldClocks), storedAfter.isNull() ? stored : storedAfter);
        // The rows always match the entries that parse from the stored list.
        QCOMPARE(cities(settings).size(), parseClockZones(settings.ui.settings().value(Keys::worldClocks)).size());
    }

    // The clock rows follow the minute while the window stays open.
    void clockTimesFollowTheMinute()
    {
        SettingsFixture settings;
        settings.ui.settings().setValue(Keys::worldClocks, u"Asia/Tokyo,America/New_York"_qs);
        settings.open();
        const auto times = [&] {
            QStringList shown;
            const QList<QLabel *> labels = settings.child(u"clockRows"_qs)->findChildren<QLabel *>(u"clockTime"_qs);
            for (const QLabel *label : labels)
                shown.append(label->text());
            return shown;
        };
        // Times come from the fake clock's starting instant.
        QCOMPARE(times(), (QStringList{u"7:15\u202FPM"_qs, u"6:15\u202FAM"_qs}));
        settings.ui.fakes.clock->advance(std::chrono::minutes(7));
        // Advancing the clock alone changes nothing shown. The shared ticker's signal is what
        // makes the rows read the clock again.
        Q_EMIT MinuteTicker::shared().minuteStarted();
        QCOMPARE(times(), (QStringList{u"7:22\u202FPM"_qs, u"6:22\u202FAM"_qs}));
    }

    // "Add a city" offers the catalogue by region, without the zones listed, while at most five
    // are; at six it is gone, and it comes back when one goes.
    void addACity()
    {
        SettingsFixture settings;
        settings.ui.settings().setValue(Keys::worldClocks, u"Europe/Paris"_qs);
        settings.open();
        auto *add = settings.child<QPushButton>(u"addCityButton"_qs);
        QStringList regions;
        for (const QAction *action : add->menu()->actions())
            regions.append(action->text());
        QCOMPARE(regions, clockRegionNames());
        const QStringList europe = actionTexts(regionMenu(settings, u"Europe"_qs));
        QVERIFY(!europe.contains(u"Paris"_qs));
        QVERIFY(europe.contains(u"London"_qs));
        // Europe's menu lacks the one listed zone, Paris. The count assumes the region at index 1
        // is Europe.
        QCOMPARE(europe.size(), clockRegions()[1].zones.size() - 1);
        QCOMPARE(actionTexts(regionMenu(settings, u"The Americas"_qs)).first(), u"Honolulu"_qs);

        // Five zones are listed, so the button is still offered, and Dubai, already listed, is
        // left out of its region.
        settings.ui.settings().setValue(
            Keys::worldClocks, u"Europe/Paris,Asia/Tokyo,Europe/London,America/New_York,Asia/Dubai"_qs);
        QVERIFY(add->isVisibleTo(settings.window.get()));
        QVERIFY(!actionTexts(regionMenu(settings, u"Asia and the Middle East"_qs)).contains(u"Dubai"_qs));
        // Adding a sixth zone hides the button.
        addItem(settings, u"Australia/Perth"_qs)->trigger();
        QCOMPARE(cities(settings).size(), 6);
        QVERIFY(!add->isVisibleTo(settings.window.get()));

        // The first remove button belongs to the first row, Paris. Removing it drops the list back
        // to five entries, and the button returns with Paris offered again.
        QTest::mouseClick(UiFixture::child<QAbstractButton>(*settings.child(u"clockRows"_qs), u"removeClockButton"_qs),
                          Qt::LeftButton);
        QCOMPARE(settings.ui.settings().value(Keys::worldClocks),
                 u"Asia/Tokyo,Europe/London,America/New_York,Asia/Dubai,Australia/Perth"_qs);
        QVERIFY(add->isVisibleTo(settings.window.get()));
        QVERIFY(actionTexts(regionMenu(settings, u"Europe"_qs)).contains(u"Paris"_qs));
    }

    // A hand-edited list of thousands: the form lists the first fifty and tells how many more.
    void aLongListOfClocks()
    {
        SettingsFixture settings;
        QStringList zones;
        // Every fourth entry, those with i divisible by 4, is Paris: 5,000 Paris and 15,000 Tokyo,
        // in a list of 20,000.
        for (int i = 0; i < 20'000; ++i)
            zones.append(i % 4 ? u"Asia/Tokyo"_qs : u"Europe/Paris"_qs);
        settings.ui.settings().setValue(Keys::worldClocks, zones.join(u','));
        settings.open();
        QCOMPARE(cities(settings).size(), 50);
        const auto more = [&settings] { return UiFixture::child<QLabel>(*settings.child(u"clockRows"_qs), u"moreClocks"_qs)->text(); };
        // Fifty rows are shown, leaving 20,000 - 50 = 19,950.
        QCOMPARE(more(), u"And 19950 more"_qs);

        // The first row is Paris, and removing it drops all 5,000 Paris entries. This leaves
        // 15,000 Tokyo entries: 50 rows and 14,950 more.
        QTest::mouseClick(UiFixture::child<QAbstractButton>(*settings.child(u"clockRows"_qs), u"removeClockButton"_qs),
                          Qt::LeftButton);
        QCOMPARE(parseClockZones(settings.ui.settings().value(Keys::worldClocks)).size(), 15'000);
        QCOMPARE(cities(settings), QStringList(50, u"Tokyo"_qs));
        QCOMPARE(more(), u"And 14950 more"_qs);
    }

    // The button runs the desktop's program, when it is installed, with its arguments as they are;
    // without it the button is disabled.
    void backgroundSettingsButton()
    {
        QTemporaryDir bin;
        const QString program = bin.filePath(u"mate-appearance-properties"_qs);
        const QString record = bin.filePath(u"arguments"_qs);
        // The desktop name selects which settings program is looked for. PATH holds only the
        // temporary folder, so the program is found only once the script is written there.
        const ScopedVariable desktop("XDG_CURRENT_DESKTOP", u"MATE"_qs);
        const ScopedVariable path("PATH", bin.path());
        {
            SettingsFixture settings;
            settings.open();
            QVERIFY(!settings.child(u"wallpaperSettingsButton"_qs)->isEnabled());
        }

        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Writes each argument followed by "|" to a ".part" file and then moves it into place, so
        // the record appears all at once. mv is called by absolute path because PATH holds only
        // the temporary folder.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > '%1.part' && /bin/mv '%1.part' '%1'\n").arg(record).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        SettingsFixture settings;
        settings.open();
        QVERIFY(settings.child(u"wallpaperSettingsButton"_qs)->isEnabled());
        settings.click(u"wallpaperSettingsButton"_qs);
        // The program runs in its own process, so the record's appearance is polled.
        QTRY_VERIFY(QFile::exists(record));
        QFile written(record);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("--show-page=background|"));
    }

    // Five links in order, each "name  handle" with two spaces, then the maker's domain; a click
    // hands the page to the opener.
    void makersLinks()
    {
        SettingsFixture settings;
        settings.open();
        // findChildren returns the links in creation order, and the loop checks that this is also
        // their top-to-bottom order.
        const QList<QAbstractButton *> links = settings.child(u"followSection"_qs)->findChildren<QAbstractButton *>();
        QCOMPARE(links.size(), 5);
        const QStringList names{u"Instagram"_qs, u"TikTok"_qs, u"Pinterest"_qs, u"Threads"_qs};
        int above = -1;
        for (qsizetype i = 0; i < links.size(); ++i) {
            QVERIFY(links[i]->y() > above);
            above = links[i]->y();
            QVERIFY(!links[i]->icon().isNull());
            // The first four links are accounts, in the order of Social::accounts(). The fifth is
            // the site.
            if (i < 4) {
                const Social::Account &account = Social::accounts()[i];
                QCOMPARE(account.name, names[i]);
                QCOMPARE(links[i]->text(), names[i] + u"  "_qs + account.handle);
                // Guards against three spaces, which two spaces plus a padded handle would give.
                QVERIFY(!links[i]->text().contains(u"   "_qs));
            } else {
                QCOMPARE(links[i]->text(), Social::site().domain);
            }
        }
        QTest::mouseClick(links[2], Qt::LeftButton);
        QTest::mouseClick(links[4], Qt::LeftButton);
        // Each click hands its address to the opener, in click order.
        QCOMPARE(settings.opened, (QList<QUrl>{Social::accounts()[2].url, Social::site().url}));
    }
};

PELMORA_TEST_MAIN(QApplication, TestSettingsView)
#include "tst_SettingsView.moc"
