/*
 * Checks that a WorldClocks view built over a stored comma-separated zone list shows one clock per
 * valid zone, fills in their labels and symbol colours, and follows the minute ticker, the stored
 * setting and the host palette. Each test stores a raw list through the fake settings store,
 * builds the view over it and calls setRoom before reading the layout. The helpers in the
 * anonymous namespace read results back by object name: the visible worldClock children, their
 * grid cells in reading order, and the text and colour of their labels. init resets the fakes to
 * 15:05 UTC with a US English locale before every test.
 */
#include "FakeClock.h"
#include "MemorySettingsStore.h"
#include "TestSupport.h"
#include "model/StoredSettings.h"
#include "display/Colors.h"
#include "display/LocaleSource.h"
#include "views/Fonts.h"
#include "views/MinuteTicker.h"
#include "views/WorldClocks.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// One shown clock and where the view's grid layout placed it, so tests can compare zones and
// positions together.
struct Cell
{
    // Read from the clock's "zone" property.
    QString zone;
    int row;
    int column;
};

// The clocks on show.
QList<QWidget *> clocks(const WorldClocks &view)
{
    // Hidden clocks are dropped, so a clock that the view keeps but does not show for lack of room
    // counts neither in cells() nor in clockOf().
    QList<QWidget *> shown = view.findChildren<QWidget *>(u"worldClock"_qs);
    shown.removeIf([&view](const QWidget *clock) { return !clock->isVisibleTo(&view); });
    return shown;
}

QList<Cell> cells(const WorldClocks &view)
{
    // Assumes the view's layout is a QGridLayout; the cast is unchecked.
    auto *grid = static_cast<QGridLayout *>(view.layout());
    QList<Cell> list;
    for (QWidget *clock : clocks(view)) {
        int row, column, rows, columns;
        // Only the top-left cell matters here, so the spans in rows and columns are read and then
        // ignored.
        grid->getItemPosition(grid->indexOf(clock), &row, &column, &rows, &columns);
        list.append({clock->property("zone").toString(), row, column});
    }
    // Sorted by row, then column, so index i is the i-th clock in reading order whatever order
    // findChildren returned them in.
    std::sort(list.begin(), list.end(), [](const Cell &a, const Cell &b) {
        return std::pair(a.row, a.column) < std::pair(b.row, b.column);
    });
    return list;
}

// Returns nullptr when no shown clock has that zone; with duplicate zones the first one found
// wins.
QWidget *clockOf(const WorldClocks &view, const QString &zone)
{
    for (QWidget *clock : clocks(view)) {
        if (clock->property("zone").toString() == zone)
            return clock;
    }
    return nullptr;
}

QString labelText(QWidget *clock, const QString &name)
{
    // Looks up the label by object name, such as clockCity or clockOffset.
    return clock->findChild<QLabel *>(name)->text();
}

// The colour of the clock symbol's most opaque pixel.
QColor symbolColour(QWidget *clock)
{
    // Converted to ARGB32 so pixelColor reads straight, not premultiplied, colour.
    const QImage image = clock->findChild<QLabel *>(u"clockSymbol"_qs)->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    // Starts invalid; the isValid check below makes the first pixel the first candidate.
    QColor strongest;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Strictly greater, so among equally opaque pixels the first one in row-major order is
            // kept.
            if (image.pixelColor(x, y).alpha() > strongest.alpha() || !strongest.isValid())
                strongest = image.pixelColor(x, y);
        }
    }
    return strongest;
}

// The time label's text, with the pieces set in the smaller marker face.
struct TimeText
{
    // The label's rich text flattened to plain text, for example "10:05" followed by a narrow
    // no-break space and "AM".
    QString text;
    // Each fragment set in the marker face, in order, such as "AM"; empty on a 24-hour clock.
    QStringList markers;
};

TimeText timeText(QWidget *clock)
{
    const QLabel *label = clock->findChild<QLabel *>(u"clockTime"_qs);
    QTextDocument document;
    // The label's own font is the default, so fragments without an explicit font don't match the
    // marker face by chance.
    document.setDefaultFont(label->font());
    document.setHtml(label->text());
    TimeText result{document.toPlainText(), {}};
    const QFont marker = digitFont(22, QFont::Medium);
    // Walks the fragments of the first block only, so the time is expected to be a single line.
    for (auto fragment = document.begin().begin(); !fragment.atEnd(); ++fragment) {
        const QFont font = fragment.fragment().charFormat().font();
        // A fragment counts as a marker only if family, point size and weight all match
        // digitFont(22, QFont::Medium).
        if (font.family() == marker.family() && font.pointSizeF() == marker.pointSizeF() && font.weight() == QFont::Medium)
            result.markers.append(fragment.fragment().text());
    }
    return result;
}

// Room for every clock.
const QSize everywhere(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

} // namespace

// Every test gets fresh fakes in init, so stored values and the fake clock don't carry over
// between tests.
class TestWorldClocks : public QObject
{
    Q_OBJECT

    Fakes m_fakes{};

    // Writes the raw comma-separated list exactly as given, invalid entries included.
    void store(const QString &raw) { m_fakes.stored->setValue(Keys::worldClocks, raw); }

private Q_SLOTS:
    void initTestCase()
    {
        registerFonts();
        // With local time in UTC, the expected day words and hour offsets depend only on each
        // clock's zone.
        setLocalTimeZone("UTC");
    }

    void init()
    {
        m_fakes = installFakes();
        // At 15:05 UTC New York reads 10:05 AM, Kolkata 8:35 PM and Tokyo 12:05 AM on the next
        // day.
        m_fakes.clock->set(QDateTime(QDate(2026, 1, 15), QTime(15, 5), Qt::UTC));
        // US English gives a 12-hour clock with an AM or PM marker.
        LocaleSource::setCurrent(LocaleSource({{u"LANG"_qs, u"en_US"_qs}}));
    }

    // Clears the locale variables so the language set by one test doesn't leak into the next.
    void cleanup() { LocaleSource::setCurrent(LocaleSource(LocaleSource::Variables())); }

    void rows_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QStringList>("zones");

        QTest::newRow("nothing stored") << QString() << QStringList();
        // Empty pieces between commas give no clock.
        QTest::newRow("only commas") << u",,"_qs << QStringList();
        QTest::newRow("nothing valid") << u"Mars/Base"_qs << QStringList();
        // An unknown zone is skipped, and the clocks after it close up into its place.
        QTest::newRow("unknown zone dropped") << u"Europe/Paris,Mars/Base,Asia/Tokyo"_qs
                                              << QStringList{u"Europe/Paris"_qs, u"Asia/Tokyo"_qs};
        // Tokyo appears twice: duplicates are kept, each as a clock of its own.
        const QStringList seven{u"Europe/Paris"_qs, u"Asia/Tokyo"_qs, u"America/New_York"_qs, u"Asia/Kolkata"_qs,
                                u"Europe/London"_qs, u"Asia/Tokyo"_qs, u"Australia/Sydney"_qs};
        QTest::newRow("seven clocks") << seven.join(u',') << seven;
    }

    void rows()
    {
        QFETCH(QString, raw);
        QFETCH(QStringList, zones);
        store(raw);
        WorldClocks view(*m_fakes.stored);
        view.setRoom(everywhere);
        // raw() gives back the stored text verbatim, including entries that were dropped.
        QCOMPARE(view.raw(), raw);

        const QList<Cell> grid = cells(view);
        QCOMPARE(grid.size(), zones.size());
        for (qsizetype i = 0; i < zones.size(); ++i) {
            // Two to a row, in the stored order.
            QCOMPARE(grid[i].zone, zones[i]);
            // With unlimited room the grid is two columns wide, so the seventh clock (i = 6) goes
            // to row 3, column 0.
            QCOMPARE(grid[i].row, int(i / 2));
            QCOMPARE(grid[i].column, int(i % 2));
        }
        // With no clocks the view asks for no height.
        if (zones.isEmpty())
            QVERIFY(view.sizeHint().height() <= 0);
    }

    // The grid that shows the most clocks whole: rows of two while that shows them all, wider
    // and shorter where the room is, none where not one fits. Rooms in cells of six alike clocks.
    void gridFitsItsRoom_data()
    {
        // The room measured in cells of one clock each, with the gaps that follow them.
        QTest::addColumn<QSize>("roomInCells");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("shown");
        QTest::newRow("two by three") << QSize(2, 3) << 2 << 3 << 6;
        QTest::newRow("tall") << QSize(2, 9) << 2 << 3 << 6;
        QTest::newRow("one row of six") << QSize(6, 1) << 6 << 1 << 6;
        QTest::newRow("one row of four") << QSize(4, 1) << 4 << 1 << 4;
        QTest::newRow("two rows, wide") << QSize(4, 2) << 3 << 2 << 6;
        QTest::newRow("narrow") << QSize(1, 4) << 1 << 4 << 4;
        QTest::newRow("no row") << QSize(6, 0) << 0 << 0 << 0;
        QTest::newRow("no column") << QSize(0, 6) << 0 << 0 << 0;
    }
    void gridFitsItsRoom()
    {
        QFETCH(QSize, roomInCells);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, shown);
        // Six identical clocks, so every cell has the same size.
        store(QStringList(6, u"Asia/Tokyo"_qs).join(u','));
        WorldClocks view(*m_fakes.stored);
        view.setRoom(everywhere);
        const QSize all = view.grid().size;
        // With unlimited room the six clocks form two columns and three rows, so subtracting one
        // gap of 34 and two gaps of 22 and dividing gives one cell's size.
        const QSize cell((all.width() - 34) / 2, (all.height() - 2 * 22) / 3);
        // A pixel short of the next cell.
        const QSize room(roomInCells.width() * (cell.width() + 34) + cell.width() - 1,
                         roomInCells.height() * (cell.height() + 22) + cell.height() - 1);
        // The room holds n cells with their gaps plus one pixel less than a further cell; for
        // roomInCells (2, 3) the width is 3c + 67, which fits two columns (2c + 34) but not three
        // (3c + 68).
        view.setRoom(room);
        QCOMPARE(view.grid().columns, columns);
        QCOMPARE(view.grid().rows, rows);
        QCOMPARE(view.grid().shown, shown);
        // The chosen grid never exceeds the room it was given.
        QVERIFY(view.grid().size.width() <= room.width() && view.grid().size.height() <= room.height());
        QCOMPARE(view.sizeHint(), view.grid().size);
        const QList<Cell> grid = cells(view);
        QCOMPARE(grid.size(), shown);
        for (int i = 0; i < shown; ++i)
            QCOMPARE(std::pair(grid[i].row, grid[i].column), std::pair(i / columns, i % columns));
    }

    void symbolColours()
    {
        // Seven entries with one unknown zone leave six clocks, all shown with unlimited room.
        store(u"Europe/Paris,Mars/Base,Asia/Tokyo,Europe/London,Asia/Kolkata,America/Chicago,Australia/Perth"_qs);
        WorldClocks view(*m_fakes.stored);
        view.setRoom(everywhere);
        const QList<Cell> grid = cells(view);
        QCOMPARE(grid.size(), 6);
        auto *layout = static_cast<QGridLayout *>(view.layout());
        for (qsizetype i = 0; i < grid.size(); ++i) {
            // The widget is fetched back through the layout cell, which checks that the sorted
            // cells and the layout agree.
            QWidget *clock = layout->itemAtPosition(grid[i].row, grid[i].column)->widget();
            // The dropped entry takes no colour: Tokyo is the second clock.
            QCOMPARE(symbolColour(clock).rgb(), clockColor(i).rgb());
        }
    }

    // At 15:05 UTC, New York at -5 h reads 10:05 AM, Kolkata at +5.5 h reads 8:35 PM, and Los
    // Angeles at -8 h is at 7:05 AM, still the same day.
    void texts()
    {
        store(u"America/New_York,Asia/Kolkata,America/Los_Angeles"_qs);
        WorldClocks view(*m_fakes.stored);
        view.setRoom(everywhere);
        QWidget *newYork = clockOf(view, u"America/New_York"_qs);
        QCOMPARE(labelText(newYork, u"clockCity"_qs), u"NEW YORK"_qs);
        QCOMPARE(timeText(newYork).text, u"10:05\u202FAM"_qs);
        QCOMPARE(timeText(newYork).markers, QStringList{u"AM"_qs});
        QCOMPARE(labelText(newYork, u"clockOffset"_qs), u"Today, -5 h"_qs);

        QWidget *kolkata = clockOf(view, u"Asia/Kolkata"_qs);
        QCOMPARE(labelText(kolkata, u"clockCity"_qs), u"KOLKATA"_qs);
        QCOMPARE(timeText(kolkata).text, u"8:35\u202FPM"_qs);
        QCOMPARE(labelText(kolkata, u"clockOffset"_qs), u"Today, +5.5 h"_qs);

        QWidget *losAngeles = clockOf(view, u"America/Los_Angeles"_qs);
        QCOMPARE(labelText(losAngeles, u"clockCity"_qs), u"LOS ANGELES"_qs);
        QCOMPARE(labelText(losAngeles, u"clockOffset"_qs), u"Today, -8 h"_qs);

        // No marker to set apart on a 24-hour clock.
        LocaleSource::setCurrent(LocaleSource({{u"LANG"_qs, u"en_GB"_qs}}));
        // A tick from the shared ticker makes the view redraw, and so pick up the British locale's
        // 24-hour format.
        Q_EMIT MinuteTicker::shared().minuteStarted();
        QCOMPARE(timeText(newYork).text, u"10:05"_qs);
        QVERIFY(timeText(newYork).markers.isEmpty());
    }

    // Parented to host so the view inherits the host's palette.
    void textsTakeTheHostColour()
    {
        store(u"Asia/Tokyo"_qs);
        QWidget host;
        QPalette palette = host.palette();
        palette.setColor(QPalette::WindowText, navyText());
        host.setPalette(palette);
        auto *view = new WorldClocks(*m_fakes.stored, &host);
        view->setRoom(everywhere);
        QWidget *tokyo = clockOf(*view, u"Asia/Tokyo"_qs);
        const auto colour = [&](const QString &name) {
            return tokyo->findChild<QLabel *>(name)->palette().color(QPalette::WindowText).rgba();
        };
        // The city label draws at 75% opacity, the offset at 70%, and the time at full opacity.
        QColor faded = navyText();
        faded.setAlphaF(0.75f);
        QCOMPARE(colour(u"clockCity"_qs), faded.rgba());
        faded.setAlphaF(0.7f);
        QCOMPARE(colour(u"clockOffset"_qs), faded.rgba());
        QCOMPARE(colour(u"clockTime"_qs), navyText().rgba());

        palette.setColor(QPalette::WindowText, Qt::white);
        host.setPalette(palette);
        // 0.75 × 255 = 191.25, stored as alpha 191.
        QCOMPARE(colour(u"clockCity"_qs), qRgba(255, 255, 255, 191));
        // Changing the host palette after construction updates the labels with no further call on
        // the view.
        QCOMPARE(colour(u"clockTime"_qs), qRgb(255, 255, 255));
    }

    // Each minute the times are drawn for the clock's new time; a change of the stored list,
    // whoever writes it, shows at once.
    void followsTheMinuteAndTheSetting()
    {
        // Tokyo is UTC+9, so 15:05 UTC is 00:05 on the next day, shown as 12:05 AM.
        store(u"Asia/Tokyo"_qs);
        WorldClocks view(*m_fakes.stored);
        view.setRoom(everywhere);
        QCOMPARE(timeText(clockOf(view, u"Asia/Tokyo"_qs)).text, u"12:05\u202FAM"_qs);

        m_fakes.clock->set(QDateTime(QDate(2026, 1, 15), QTime(15, 6), Qt::UTC));
        Q_EMIT MinuteTicker::shared().minuteStarted();
        QCOMPARE(timeText(clockOf(view, u"Asia/Tokyo"_qs)).text, u"12:06\u202FAM"_qs);
        // The offset label names the day relative to local time, here "Tomorrow" because Tokyo has
        // passed midnight.
        QCOMPARE(labelText(clockOf(view, u"Asia/Tokyo"_qs), u"clockOffset"_qs), u"Tomorrow, +9 h"_qs);

        // Writing the store directly, with no call on the view, changes the clocks on show.
        store(u"Asia/Tokyo,Europe/Paris"_qs);
        QCOMPARE(cells(view).size(), 2);
        store(QString());
        QVERIFY(cells(view).isEmpty());
    }

    void tickerAimsAtTheMinute()
    {
        // 50 ms before a minute starts; once it has, the clock reads the new minute.
        m_fakes.clock->set(QDateTime(QDate(2026, 1, 15), QTime(15, 5, 59, 950), Qt::UTC));
        // Built 50 ms before the minute, so its timer should fire within the wait below.
        MinuteTicker soon;
        QSignalSpy ticks(&soon, &MinuteTicker::minuteStarted);
        // When the tick comes, the fake clock moves to exactly 15:06, so the ticker should aim at
        // the following minute, a full 60 s ahead.
        connect(&soon, &MinuteTicker::minuteStarted, this,
                [this] { m_fakes.clock->set(QDateTime(QDate(2026, 1, 15), QTime(15, 6), Qt::UTC)); });
        // Half a minute to go.
        m_fakes.clock->set(QDateTime(QDate(2026, 1, 15), QTime(15, 5, 30), Qt::UTC));
        // Built at 15:05:30, so its first tick is 30 s away and doesn't come within the two-second
        // wait.
        MinuteTicker later;
        QSignalSpy lateTicks(&later, &MinuteTicker::minuteStarted);

        // Waits in real time; the ticker's timer is a real QTimer aimed by the fake clock's
        // reading.
        QVERIFY(ticks.wait(2000));
        QCOMPARE(ticks.size(), 1);
        QCOMPARE(lateTicks.size(), 0);
        // Aimed at the next minute now, a whole minute away; the other still half a minute.
        const auto remaining = [](const MinuteTicker &ticker) { return ticker.findChild<QTimer *>()->remainingTime(); };
        // Just over 59 s, because real time has passed since the ticker aimed at the next minute.
        QVERIFY(remaining(soon) > 59'000);
        // The upper bound of 30 s holds because this ticker aimed once, at construction, and
        // hasn't fired since.
        QVERIFY(remaining(later) > 28'000 && remaining(later) <= 30'000);
    }
};

// Runs the suite under a QApplication, which the widgets need.
PELMORA_TEST_MAIN(QApplication, TestWorldClocks)
#include "tst_WorldClocks.moc"
