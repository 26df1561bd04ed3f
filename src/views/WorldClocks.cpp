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

namespace {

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
    QString html = QStringLiteral("<span style=\"white-space:pre\">");
    for (const TimeRun &run : runs) {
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
    , m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(34);
    m_grid->setVerticalSpacing(22);
    m_grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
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
    const QList<QTimeZone> zones = parseClockZones(raw());

    QList<QTimeZone> shown;
    for (const Clock &clock : std::as_const(m_clocks))
        shown.append(clock.zone);
    if (zones != shown) {
        while (QLayoutItem *item = m_grid->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        m_clocks.clear();
        // Rows of two: row r holds clocks 2r and 2r + 1.
        for (qsizetype i = 0; i < zones.size(); ++i)
            m_clocks.append(makeClock(i, zones[i]));
        applyColours();
    }

    const QDateTime now = Platform::clock().now();
    for (const Clock &clock : std::as_const(m_clocks)) {
        clock.time->setText(timeText(shortTimeRuns(now, clock.zone)));
        clock.offset->setText(clockOffsetLabel(now, clock.zone));
    }
}

WorldClocks::Clock WorldClocks::makeClock(qsizetype position, const QTimeZone &zone)
{
    auto *cell = new QWidget(this);
    cell->setObjectName(QStringLiteral("worldClock"));
    cell->setProperty("zone", identifier(zone));
    cell->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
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

    m_grid->addWidget(cell, int(position / 2), int(position % 2), Qt::AlignLeft | Qt::AlignTop);
    return {zone, position, symbol, city, time, offset};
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
    for (const Clock &clock : std::as_const(m_clocks)) {
        clock.symbol->setPixmap(Symbols::pixmap(QStringLiteral("clock.fill"), 10, withOpacity(clockColor(clock.position), layer),
                                                devicePixelRatioF()));
        setTextColour(clock.city, withOpacity(text, cityOpacity));
        setTextColour(clock.time, text);
        setTextColour(clock.offset, withOpacity(text, offsetOpacity));
    }
}
