/*
 * Shows a grid of clocks for the zones in the worldClocks setting, each cell holding a city
 * heading, the time and the zone's offset. It shows as many cells as fit the room the host gives.
 * sync rereads the setting: a changed string rebuilds the zone list and drops every cell, while an
 * unchanged one redraws the times; both paths end in arrange. gridFor measures column counts
 * against the room and makes cells on demand through build. arrange moves cells in the layout only
 * when the chosen columns or count change. Colours come from the palette and the layer's opacity
 * and are reapplied on changes to either.
 */
#include "WorldClocks.h"

#include "Fonts.h"
#include "LayerOpacity.h"
#include "MinuteTicker.h"
#include "Symbols.h"
#include "display/ClockZones.h"
#include "display/Colors.h"
#include "display/Formatting.h"
#include "model/StoredSettings.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace {

constexpr int columnSpacing = 34;
constexpr int rowSpacing = 22;
constexpr qreal cityOpacity = 0.75;
constexpr qreal offsetOpacity = 0.7;

QString identifier(const QTimeZone &zone)
{
    return QString::fromUtf8(zone.id());
}

// The time as rich text: the whole in the label's font, the AM/PM marker smaller.
QString timeText(const QList<TimeRun> &runs)
{
    const QFont marker = digitFont(22, QFont::Medium);
    // white-space:pre keeps the spaces between runs and keeps the time from wrapping.
    QString html = QStringLiteral("<span style=\"white-space:pre\">");
    for (const TimeRun &run : runs) {
        // Only an AM/PM run gets its own family, size and weight, smaller than the label's 30 pt
        // time font. Every run is escaped, so a run's text cannot open markup.
        if (run.amPm)
            html += QStringLiteral("<span style=\"font-family:'%1'; font-size:%2pt; font-weight:%3\">%4</span>")
                        .arg(marker.family())
                        .arg(marker.pointSizeF())
                        .arg(int(marker.weight()))
                        .arg(run.text.toHtmlEscaped());
        else
            html += run.text.toHtmlEscaped();
    }
    return html + QStringLiteral("</span>");
}

void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

WorldClocks::WorldClocks(StoredSettings &settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_layout(new QGridLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setHorizontalSpacing(columnSpacing);
    m_layout->setVerticalSpacing(rowSpacing);
    m_layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Each minute the times are redrawn; the cells stay as long as the setting is unchanged.
    connect(&MinuteTicker::shared(), &MinuteTicker::minuteStarted, this, &WorldClocks::sync);
    connect(&settings, &StoredSettings::changed, this, [this](const QString &key) {
        if (key == Keys::worldClocks.name)
            sync();
    });
    sync();
}

QString WorldClocks::raw() const
{
    return m_settings.value(Keys::worldClocks);
}

void WorldClocks::sync()
{
    // Comparing the raw string avoids a rebuild on every minute tick.
    if (const QString raw = this->raw(); raw != m_raw) {
        m_raw = raw;
        m_zones = parseClockZones(raw);
        // Deleting a cell deletes its labels with it as its children.
        for (const Clock &clock : std::as_const(m_clocks))
            delete clock.cell;
        m_clocks.clear();
        // New cells, to be laid out whatever the grid.
        m_grid.columns = 0;
        m_grid.shown = 0;
    } else {
        // Cell i belongs to zone i, since build makes the cells in zone order. Only the cells
        // measured so far exist.
        for (qsizetype i = 0; i < m_clocks.size(); ++i)
            drawTime(m_clocks[i], m_zones[i]);
    }
    // A time of another width may take another grid.
    arrange();
}

WorldClocks::Grid WorldClocks::gridFor(const QSize &room)
{
    Grid best;
    const qsizetype count = m_zones.size();
    // No zones, or no room in either direction, returns the default Grid.
    if (count == 0 || room.width() <= 0 || room.height() <= 0)
        return best;
    // One cell is enough to measure the height that every cell shares.
    build(1);
    // Every cell has the same three lines in the same faces.
    const int cellHeight = m_clocks.first().cell->sizeHint().height();
    // n rows take n·h + (n−1)·s, so adding s to both sides gives the count. For example, room 200,
    // cell 80 and spacing 22 give (200 + 22) / (80 + 22) = 2 rows.
    const qsizetype rowsFit = (qsizetype(room.height()) + rowSpacing) / (cellHeight + rowSpacing);
    if (rowsFit == 0)
        return best;
    // Each column added makes the grid wider, so the first that does not fit ends the search.
    for (qsizetype columns = 1; columns <= count; ++columns) {
        // For example, 5 zones with 2 rows that fit: 1 column shows 2, 2 columns show 4, and 3
        // columns show all 5.
        const qsizetype shown = std::min(count, columns * rowsFit);
        // Cells are made only up to what this layout would show, so a small room never builds them
        // all.
        build(shown);
        // The sum starts at −spacing, so spacing falls only between columns, not after the last
        // one.
        int width = -columnSpacing;
        for (qsizetype column = 0; column < std::min(columns, shown); ++column) {
            int widest = 0;
            // Column c holds cells c, c + columns, and so on, in the same row-major order that
            // arrange uses.
            for (qsizetype i = column; i < shown; i += columns)
                widest = std::max(widest, m_clocks[i].cell->sizeHint().width());
            width += widest + columnSpacing;
        }
        if (width > room.width())
            break;
        const int rows = int((shown + columns - 1) / columns);
        // On a tie, two columns replace the layout found first. For example, with 3 zones and room
        // for 3 rows, one column shows all 3, but two columns, if they fit, replace it with 2
        // rows.
        if (shown > best.shown || (shown == best.shown && columns == 2))
            best = {int(columns), rows, shown, QSize(width, rows * cellHeight + (rows - 1) * rowSpacing)};
        // Once all zones show in two or more columns, more columns cannot show more.
        if (shown == count && columns >= 2)
            break;
    }
    return best;
}

void WorldClocks::setRoom(const QSize &room)
{
    // The host's room picks the grid; arrange reports any change in size.
    m_room = room;
    arrange();
}

void WorldClocks::arrange()
{
    const Grid grid = gridFor(m_room);
    // Moving the cells makes the host place the clocks again: only when they move.
    if (grid.columns != m_grid.columns || grid.shown != m_grid.shown) {
        // Taking the items out deletes only the layout items, not the cells. The cells go back in
        // row-major order: with 3 columns, cell 4 goes to row 1, column 1.
        while (QLayoutItem *item = m_layout->takeAt(0))
            delete item;
        for (qsizetype i = 0; i < m_clocks.size(); ++i) {
            QWidget *cell = m_clocks[i].cell;
            if (i < grid.shown)
                m_layout->addWidget(cell, int(i / grid.columns), int(i % grid.columns), Qt::AlignLeft | Qt::AlignTop);
            // Cells past the count are hidden and stay out of the layout.
            cell->setVisible(i < grid.shown);
        }
    }
    // Only a change in size calls updateGeometry; an equal size raises no new request.
    const bool resized = grid.size != m_grid.size;
    m_grid = grid;
    if (resized)
        updateGeometry();
}

void WorldClocks::build(qsizetype count)
{
    // Only cells from the current number up to count − 1 are appended. A count at or below the
    // cells already made adds nothing.
    const qsizetype first = m_clocks.size();
    for (qsizetype i = first; i < count; ++i) {
        m_clocks.append(makeClock(m_zones[i]));
        drawTime(m_clocks[i], m_zones[i]);
    }
    // Only a call that added cells recolours; the colours of all cells are then set again.
    if (count > first)
        applyColours();
}

void WorldClocks::drawTime(const Clock &clock, const QTimeZone &zone)
{
    // The time and the offset label are read from the same instant, so they agree.
    const QDateTime now = Platform::clock().now();
    clock.time->setText(timeText(shortTimeRuns(now, zone)));
    clock.offset->setText(clockOffsetLabel(now, zone));
}

WorldClocks::Clock WorldClocks::makeClock(const QTimeZone &zone)
{
    auto *cell = new QWidget(this);
    cell->setObjectName(QStringLiteral("worldClock"));
    cell->setProperty("zone", identifier(zone));
    // The vertical policy is fixed: the height is that of the three lines, which gridFor takes as
    // every cell's height.
    cell->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Each cell stays hidden until arrange puts it in the grid.
    cell->hide();
    auto *lines = new QVBoxLayout(cell);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);

    auto *heading = new QHBoxLayout;
    heading->setSpacing(6);
    auto *symbol = new QLabel(cell);
    symbol->setObjectName(QStringLiteral("clockSymbol"));
    auto *city = new QLabel(clockCityName(identifier(zone)).toUpper(), cell);
    city->setObjectName(QStringLiteral("clockCity"));
    QFont cityFont = digitFont(12, QFont::DemiBold);
    cityFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    city->setFont(cityFont);
    heading->addWidget(symbol, 0, Qt::AlignVCenter);
    heading->addWidget(city, 0, Qt::AlignVCenter);
    heading->addStretch();
    lines->addLayout(heading);

    auto *time = new QLabel(cell);
    time->setObjectName(QStringLiteral("clockTime"));
    time->setTextFormat(Qt::RichText);
    time->setFont(digitFont(30, QFont::DemiBold));
    lines->addWidget(time);

    auto *offset = new QLabel(cell);
    offset->setObjectName(QStringLiteral("clockOffset"));
    offset->setFont(displayFont(13, QFont::Normal));
    lines->addWidget(offset);
    return {cell, symbol, city, time, offset};
}

void WorldClocks::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        applyColours();
    QWidget::changeEvent(event);
}

bool WorldClocks::event(QEvent *event)
{
    if (event->type() == LayerOpacity::changeType())
        applyColours();
    return QWidget::event(event);
}

// The city and offset lines are the host's text colour, faded; everything takes the opacity of
// the layer the clocks are drawn in.
void WorldClocks::applyColours()
{
    const qreal layer = LayerOpacity::of(this);
    const QColor text = withOpacity(palette().color(QPalette::WindowText), layer);
    for (qsizetype i = 0; i < m_clocks.size(); ++i) {
        const Clock &clock = m_clocks[i];
        // Each clock's symbol takes the colour for its index, faded by the layer.
        clock.symbol->setPixmap(Symbols::pixmap(QStringLiteral("clock.fill"), 10, withOpacity(clockColor(i), layer), devicePixelRatioF()));
        setTextColour(clock.city, withOpacity(text, cityOpacity));
        setTextColour(clock.time, text);
        setTextColour(clock.offset, withOpacity(text, offsetOpacity));
    }
}
