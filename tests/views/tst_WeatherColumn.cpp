/*
 * Tests ContentView, the main weather column, built over UiFixture's model and stored settings.
 * Column shows a picture first, then builds the view at 1280×800, either as a window or on the
 * desktop; on the desktop it records every frame the brand button reports. faults walks every
 * drawn widget and lists any that is clipped by its parent, given less than the size it needs, or
 * overlapping another leaf widget. The layout tests require that list to be empty across many
 * window sizes. Other tests cover which parts Simple, Wallpaper and desktop placement hide or
 * fade, the texts shown, how many world clocks fit, and what happens when forecast data is
 * missing.
 */
#include "FakeClock.h"
#include "UiFixture.h"
#include "model/WeatherModel.h"
#include "display/LocaleSource.h"
#include "views/CaptionBlock.h"
#include "views/ContentView.h"
#include "views/HourCell.h"
#include "views/LineLabel.h"
#include "views/LayerOpacity.h"
#include "views/ReadingBlock.h"
#include "views/TodayLine.h"

#include <QApplication>
#include <QLabel>

namespace {

// A named descendant of the view, a widget unless told otherwise.
template<typename T = QWidget>
T *child(const QWidget &view, const QString &name)
{
    return UiFixture::child<T>(view, name);
}

// The widget's rectangle in the view's coordinates, so that widgets under different parents can be
// compared.
QRect frameIn(const QWidget &view, const QString &name)
{
    const QWidget *widget = child(view, name);
    return QRect(widget->mapTo(&view, QPoint(0, 0)), widget->size());
}

// ui is declared before view, so the view is destroyed first; it refers to ui's model and stored
// settings.
struct Column
{
    UiFixture ui;
    QList<QRect> marks;
    std::unique_ptr<ContentView> view;

    Column()
    {
        ui.showPicture(7, QColor(60, 70, 90));
    }

    void show(bool onDesktop = false)
    {
        // Only desktop placement gets an onMark callback, so marks stays empty for a window.
        ContentView::Placement placement{onDesktop, 0, {}};
        if (onDesktop)
            placement.onMark = [this](const QRect &frame) { marks.append(frame); };
        // Calling show again replaces the view, and the previous one is destroyed by the
        // unique_ptr.
        view = std::make_unique<ContentView>(ui.model(), *ui.fakes.stored, ContentView::Actions{}, placement);
        view->resize(1280, 800);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // Laid out as the first paint finds it.
        QCoreApplication::processEvents();
    }

    // Lets helpers that take a const QWidget & be passed the column directly.
    const QWidget &operator*() const { return *view; }
};

// Hour texts of the hourCell widgets, in findChildren order.
QStringList hours(const QWidget &view)
{
    QStringList list;
    for (const HourCell *cell : view.findChildren<HourCell *>(u"hourCell"_qs))
        list.append(cell->hour());
    return list;
}

QString nameOf(const QWidget *widget)
{
    // Unnamed widgets are reported by class name, so a fault message still says what broke.
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : widget->objectName();
}

// What a user would see wrong in the view: a part cut by the edge of the one it sits in, a
// text given less room than it needs, or two parts over each other.
QStringList faults(const QWidget &view)
{
    // A widget that LayerOpacity has faded to 0 counts as not drawn, even though isVisible is
    // still true.
    const auto drawn = [](const QWidget *widget) {
        return widget->isVisible() && !widget->size().isEmpty() && LayerOpacity::of(widget) > 0;
    };
    QStringList found;
    QList<const QWidget *> leaves;
    for (const QWidget *widget : view.findChildren<QWidget *>()) {
        if (!drawn(widget))
            continue;
        const QWidget *parent = widget->parentWidget();
        // geometry is in the parent's coordinates and rect is in its own, so any overhang on any
        // side counts as cut.
        if (!parent->rect().contains(widget->geometry()))
            found << u"%1 %2 cut by %3"_qs.arg(nameOf(widget), rectText(widget->geometry()), nameOf(parent));
        // Labels must get their full sizeHint, because a label's minimum can be smaller than its
        // text; other widgets need only their minimumSizeHint.
        QSize least = widget->minimumSizeHint();
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            least = label->sizeHint();
        if (widget->width() < least.width() || widget->height() < least.height())
            found << u"%1 %2 short of room, needs %3 by %4"_qs.arg(nameOf(widget), rectText(widget->geometry()))
                         .arg(least.width()).arg(least.height());
        // A leaf is a drawn widget with no drawn direct child. Only leaves are tested for overlap,
        // because containers always overlap what they hold.
        const QList<QWidget *> children = widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        if (std::none_of(children.cbegin(), children.cend(), drawn))
            leaves.append(widget);
    }
    const auto frame = [&view](const QWidget *widget) { return QRect(widget->mapTo(&view, QPoint(0, 0)), widget->size()); };
    // Each pair is compared once (j > i), so one overlap gives a single message.
    for (qsizetype i = 0; i < leaves.size(); ++i)
        for (qsizetype j = i + 1; j < leaves.size(); ++j)
            if (frame(leaves[i]).intersects(frame(leaves[j])))
                found << u"%1 %2 over %3 %4"_qs.arg(nameOf(leaves[i]), rectText(frame(leaves[i])), nameOf(leaves[j]),
                                                    rectText(frame(leaves[j])));
    return found;
}

int clocksShown(const QWidget &view)
{
    const QList<QWidget *> clocks = view.findChildren<QWidget *>(u"worldClock"_qs);
    // Counts only visible clocks; clocks hidden for lack of room still exist as widgets.
    return int(std::count_if(clocks.cbegin(), clocks.cend(), [](const QWidget *clock) { return clock->isVisible(); }));
}

const QStringList sixZones{u"America/Los_Angeles"_qs, u"Asia/Kolkata"_qs, u"America/New_York"_qs,
                           u"Asia/Tokyo"_qs, u"Europe/London"_qs, u"Australia/Sydney"_qs};

} // namespace

class TestWeatherColumn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the two mode settings and the placement, then whether the headline, caption,
    // caption texts, hourly strip and weather line should show.
    void modes_data()
    {
        QTest::addColumn<bool>("simple");
        QTest::addColumn<bool>("wallpaper");
        QTest::addColumn<bool>("onDesktop");
        QTest::addColumn<bool>("headlineShown");
        QTest::addColumn<bool>("captionShown");
        QTest::addColumn<bool>("captionTexts");
        QTest::addColumn<bool>("hoursShown");
        QTest::addColumn<bool>("weatherLineShown");
        QTest::newRow("complete, window") << false << false << false << true << true << true << true << false;
        QTest::newRow("complete, desktop") << false << false << true << true << true << true << true << false;
        QTest::newRow("simple, window") << true << false << false << false << true << true << false << true;
        QTest::newRow("simple, desktop") << true << false << true << false << true << true << false << true;
        QTest::newRow("wallpaper, window") << false << true << false << false << true << false << false << false;
        // On the desktop Wallpaper hides the caption entirely. In a window the caption stays but
        // loses its texts.
        QTest::newRow("wallpaper, desktop") << false << true << true << false << false << false << false << false;
        // Wallpaper wins over Simple.
        QTest::newRow("both, window") << true << true << false << false << true << false << false << false;
    }
    void modes()
    {
        QFETCH(bool, simple);
        QFETCH(bool, wallpaper);
        QFETCH(bool, onDesktop);
        QFETCH(bool, headlineShown);
        QFETCH(bool, captionShown);
        QFETCH(bool, captionTexts);
        QFETCH(bool, hoursShown);
        QFETCH(bool, weatherLineShown);
        Column column;
        column.ui.fakes.stored->setValue(Keys::worldClocks, sixZones.join(u','));
        column.show(onDesktop);
        const QWidget &view = *column;
        // Frames are recorded before the modes change, so the check below can tell that the
        // headline faded without moving anything.
        const QRect complete = frameIn(view, u"headline"_qs);
        const QRect clocks = frameIn(view, u"worldClocks"_qs);

        column.ui.fakes.stored->setValue(Keys::simpleView, simple);
        column.ui.fakes.stored->setValue(Keys::wallpaperMode, wallpaper);
        QWidget *headline = child(view, u"headline"_qs);
        // The headline fades in place: the layout does not move.
        QTRY_COMPARE(LayerOpacity::of(headline), headlineShown ? 1.0 : 0.0);
        // A hidden headline lets mouse events through, so it cannot catch clicks while invisible.
        QCOMPARE(headline->testAttribute(Qt::WA_TransparentForMouseEvents), !headlineShown);
        QTRY_COMPARE(frameIn(view, u"headline"_qs), complete);
        QCOMPARE(frameIn(view, u"worldClocks"_qs), clocks);
        // The headline stays visible to Qt even at zero opacity, which is what keeps its place in
        // the layout.
        QVERIFY(headline->isVisible());

        QCOMPARE(child(view, u"caption"_qs)->isVisible(), captionShown);
        QCOMPARE(child(view, u"captionTitle"_qs)->isVisible(), captionShown && captionTexts);
        // The brand button shows whenever the caption does, even without the caption texts.
        if (captionShown)
            QVERIFY(child(view, u"brandButton"_qs)->isVisible());
        QCOMPARE(child(view, u"hourlyStrip"_qs)->isVisible(), hoursShown);
        QCOMPARE(child(view, u"weatherLine"_qs)->isVisible(), weatherLineShown);
    }

    void theCompleteColumn()
    {
        Column column;
        column.show();
        const QWidget &view = *column;
        QCOMPARE(child<LineLabel>(view, u"title"_qs)->text(), u"Berlin"_qs);
        QVERIFY(!child(view, u"status"_qs)->isVisible());
        QCOMPARE(child<ReadingBlock>(view, u"readingBlock"_qs)->caption(), u"11°C"_qs);
        QCOMPARE(child<LineLabel>(view, u"title"_qs)->font().family(), u"Rajdhani"_qs);
        QCOMPARE(child<TodayLine>(view, u"todayLine"_qs)->condition(), u"Cloudy"_qs);
        QCOMPARE(child<TodayLine>(view, u"todayLine"_qs)->highLow(), u"H 56°  L 41°"_qs);
        QVERIFY(!child<LineLabel>(view, u"rainLine"_qs)->text().isEmpty());
        QCOMPARE(child<LineLabel>(view, u"captionTitle"_qs)->text(), u"Harbour at Dusk"_qs);
        QCOMPARE(child<LineLabel>(view, u"captionCredit"_qs)->text(), u"Anna Ancher, 1890 · The Met"_qs);
        // 25 forecast hours, eight cells.
        QCOMPARE(hours(view).size(), 8);
        // The hour and AM are joined by a narrow no-break space (U+202F).
        QCOMPARE(hours(view).first(), u"10\u202FAM"_qs);
    }

    // From the smallest window up, every part shows whole and clear of the others, or not at
    // all; the world clocks show as many as fit.
    void everyPartShowsWholeOrNotAtAll_data()
    {
        // Rows cover every size, every clock count (0, 3, 6) and both big readings; shown is the
        // expected number of visible clocks.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("clocks");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<int>("shown");

        // Size, and how many of three and of six clocks show beside the temperature and beside
        // the time: the time, wider, puts today's weather under it where the window is narrow.
        const QList<std::tuple<QSize, QList<int>>> sizes{{QSize(900, 580), {3, 3, 0, 0}},
                                                          {QSize(1000, 640), {3, 4, 0, 0}},
                                                          {QSize(1180, 680), {3, 6, 3, 6}},
                                                          {QSize(1280, 800), {3, 6, 3, 6}},
                                                          {QSize(1920, 1080), {3, 6, 3, 6}}};
        for (const auto &[size, shown] : sizes) {
            for (const int clocks : {0, 3, 6}) {
                for (const QString &reading : {u"temperature"_qs, u"time"_qs}) {
                    // Picks the list index from the case: 1000×640, six clocks, time gives 1 + 2 =
                    // 3, which is 0 clocks.
                    const int column = (clocks == 6 ? 1 : 0) + (reading == u"time" ? 2 : 0);
                    QTest::addRow("%dx%d, %d clocks, %s", size.width(), size.height(), clocks, qPrintable(reading))
                        << size << clocks << reading << (clocks == 0 ? 0 : shown[column]);
                }
            }
        }
    }
    void everyPartShowsWholeOrNotAtAll()
    {
        QFETCH(QSize, size);
        QFETCH(int, clocks);
        QFETCH(QString, reading);
        QFETCH(int, shown);
        Column column;
        // The widest texts: a two-digit hour after noon, the longest condition.
        column.ui.fakes.clock->set(QDateTime(QDate(2026, 3, 20), QTime(12, 58), Qt::UTC));
        Overview overview = *column.ui.model().overview();
        overview.current.weatherCode = 95;
        column.ui.model().setOverview(overview);
        column.ui.fakes.stored->setValue(Keys::bigReading, reading);
        // The first clocks zones of the six, joined by commas; with 0 this stores an empty string.
        column.ui.fakes.stored->setValue(Keys::worldClocks, sixZones.mid(0, clocks).join(u','));
        column.show();
        // The view is resized after showing; comparing the size afterwards fails if a minimum size
        // held the window larger than asked.
        column.view->resize(size);
        QCoreApplication::processEvents();
        QCOMPARE(column.view->size(), size);

        const QStringList found = faults(*column);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u"; ")));
        QCOMPARE(clocksShown(*column), shown);
    }

    // In the Simple mode the weather line under the caption gives up the place before the reading.
    void theWeatherLineGivesUpThePlaceFirst()
    {
        Column column;
        // A very long place name makes the weather line run short of room at the smallest window.
        column.ui.model().setPlace(u"Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch, Anglesey"_qs);
        column.ui.fakes.stored->setValue(Keys::simpleView, true);
        column.show();
        column.view->resize(900, 580);
        QCoreApplication::processEvents();
        const QStringList found = faults(*column);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u"; ")));
        auto *reading = child<LineLabel>(*column, u"weatherLineReading"_qs);
        auto *place = child<LineLabel>(*column, u"weatherLinePlace"_qs);
        QVERIFY(reading->isVisible());
        // The reading keeps its full width while the place is cut; the condition, high/low and
        // rain must also keep theirs.
        QCOMPARE(reading->width(), reading->sizeHint().width());
        QVERIFY(place->width() < place->sizeHint().width());
        for (const char *name : {"weatherLineCondition", "weatherLineHighLow", "weatherLineRain"}) {
            auto *label = child<LineLabel>(*column, QString::fromLatin1(name));
            QVERIFY2(label->width() >= label->sizeHint().width(), name);
        }
    }

    // However many clocks are stored, only those that show are made.
    void onlyTheClocksThatShowAreMade()
    {
        Column column;
        QStringList zones;
        // 20,000 entries repeating the six zones; the widget count may be at most twice the number
        // shown, whatever the stored length.
        for (int i = 0; i < 20'000; ++i)
            zones.append(sixZones[i % sixZones.size()]);
        column.ui.fakes.stored->setValue(Keys::worldClocks, zones.join(u','));
        column.show();
        column.view->resize(1920, 1080);
        QCoreApplication::processEvents();
        const int shown = clocksShown(*column);
        QVERIFY(shown >= 6);
        QVERIFY2(column.view->findChildren<QWidget *>(u"worldClock"_qs).size() <= 2 * shown,
                 qPrintable(QString::number(column.view->findChildren<QWidget *>(u"worldClock"_qs).size())));
        QVERIFY(faults(*column).isEmpty());
    }

    void aTitleWiderThanItsCreditIsNotCut()
    {
        // One's own photo: its credit line is short, or empty.
        Column column;
        Painting photo;
        photo.id = 9;
        photo.title = u"meadow"_qs;
        photo.isPhoto = true;
        // A photo with only a title, so the credit line gives the caption no extra width.
        column.ui.model().setPainting(photo);
        column.ui.model().setShown(std::nullopt);
        column.show();
        auto *title = child<LineLabel>(*column, u"captionTitle"_qs);
        QCOMPARE(title->text(), u"meadow"_qs);
        // The title must get its full hint width even though it is wider than its credit.
        QTRY_COMPARE(title->width(), title->sizeHint().width());
    }

    void whatTheForecastLacksIsLeftOut()
    {
        Column column;
        Overview overview = *column.ui.model().overview();
        // No days leaves no high/low; three hours give three cells; empty slots give an empty rain
        // text.
        overview.days.clear();
        overview.hours = overview.hours.mid(0, 3);
        column.ui.model().setOverview(overview);
        column.ui.model().setSlots({});
        column.show();
        const QWidget &view = *column;
        QCOMPARE(child<TodayLine>(view, u"todayLine"_qs)->highLow(), QString());
        QCOMPARE(hours(view).size(), 3);
        // The rain line stays, empty, one line high, for its bar.
        auto *rain = child<LineLabel>(view, u"rainLine"_qs);
        QCOMPARE(rain->text(), QString());
        QVERIFY(rain->isVisible());
        QVERIFY(rain->height() > 20);

        // With no hours at all, the whole strip is hidden rather than left empty.
        overview.hours.clear();
        column.ui.model().setOverview(overview);
        QVERIFY(!child(view, u"hourlyStrip"_qs)->isVisible());
    }

    void beforeTheFirstForecast()
    {
        // Built without Column, so no picture is shown and the view starts with no forecast, no
        // place and a failed status.
        UiFixture ui;
        ui.model().setOverview(std::nullopt);
        ui.model().setPlace(QString());
        ui.model().setStatus(WeatherModel::loadFailedStatus);
        ContentView view(ui.model(), *ui.fakes.stored, {}, {});
        view.resize(1280, 800);
        view.show();
        // With no place, the title shows the app's name instead.
        QCOMPARE(child<LineLabel>(view, u"title"_qs)->text(), u"Pelmora"_qs);
        QVERIFY(child(view, u"status"_qs)->isVisible());
        QCOMPARE(child<LineLabel>(view, u"status"_qs)->text(), u"Couldn't load the weather. Trying again soon."_qs);
        for (const char *name : {"readingBlock", "rainLine", "worldClocks", "hourlyStrip", "caption"})
            QVERIFY2(!child(view, QString::fromLatin1(name))->isVisible(), name);
    }

    void theClockReadsBothUnits_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("caption");
        // 11°C is about 53°F. A US locale puts Fahrenheit first; a German one puts Celsius first.
        QTest::newRow("Fahrenheit") << u"en_US"_qs << u"53°F  ·  11°C"_qs;
        QTest::newRow("Celsius") << u"de_DE"_qs << u"11°C  ·  53°F"_qs;
    }
    void theClockReadsBothUnits()
    {
        QFETCH(QString, locale);
        QFETCH(QString, caption);
        Column column;
        LocaleSource::setCurrent(LocaleSource({{u"LANG"_qs, locale}}));
        column.ui.fakes.stored->setValue(Keys::bigReading, u"time"_qs);
        column.show();
        auto *reading = child<ReadingBlock>(*column, u"readingBlock"_qs);
        QVERIFY(reading->showsTime());
        QCOMPARE(reading->caption(), caption);
        // Any other text shows the temperature.
        column.ui.fakes.stored->setValue(Keys::bigReading, u"Time"_qs);
        QVERIFY(!reading->showsTime());
    }

    void theBrandButtonReportsItsFrameOnTheDesktop()
    {
        Column column;
        column.show(true);
        const QWidget &view = *column;
        // The first report arrives after the first layout, hence QTRY.
        QTRY_COMPARE(column.marks.size(), 1);
        QCOMPARE(column.marks.last(), frameIn(view, u"brandButton"_qs));
        QCOMPARE(column.marks.last().size(), QSize(40, 40));

        // A shorter view moves the caption up.
        column.view->resize(1280, 700);
        QTRY_COMPARE(column.marks.size(), 2);
        QCOMPARE(column.marks.last(), frameIn(view, u"brandButton"_qs));

        // In Wallpaper mode the button is reported again, with an empty frame.
        column.ui.fakes.stored->setValue(Keys::wallpaperMode, true);
        QTRY_COMPARE(column.marks.size(), 3);
        QCOMPARE(column.marks.last(), QRect());
    }
};

PELMORA_TEST_MAIN(QApplication, TestWeatherColumn)
#include "tst_WeatherColumn.moc"
