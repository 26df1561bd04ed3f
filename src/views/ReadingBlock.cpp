/*
 * Paints the big clock or the big temperature at 172 pt, with a caption under it. setReading
 * chooses which and the temperature; the shared minute ticker re-lays out and repaints only while
 * the time is shown, since the clock's measured size depends on the current time. sizeHint and
 * paintEvent both start from readingSize, so the caption is painted where the hint made room for
 * it.
 */
#include "ReadingBlock.h"

#include "BigClock.h"
#include "BigTemp.h"
#include "Fonts.h"
#include "LayerOpacity.h"
#include "MinuteTicker.h"
#include "display/Formatting.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal readingSizePt = 172;
constexpr qreal captionLeading = 6;
constexpr qreal captionRise = 14;
constexpr qreal captionOpacity = 0.8;

QFont captionFont()
{
    return digitFont(22, QFont::Medium);
}

} // namespace

ReadingBlock::ReadingBlock(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&MinuteTicker::shared(), &MinuteTicker::minuteStarted, this, [this] {
        if (m_time) {
            updateGeometry();
            update();
        }
    });
}

void ReadingBlock::setReading(bool time, double celsius)
{
    // Unchanged input skips the relayout; a NaN temperature never compares equal, so it always
    // passes.
    if (time == m_time && celsius == m_celsius)
        return;
    m_time = time;
    m_celsius = celsius;
    setAccessibleName(caption());
    updateGeometry();
    update();
}

QString ReadingBlock::caption() const
{
    if (!m_time)
        return otherUnitString(m_celsius);
    const QString unit = localeUsesFahrenheit() ? QStringLiteral("F") : QStringLiteral("C");
    // The locale's unit letter follows temperatureString's text, then the other unit after a
    // spaced dot.
    return temperatureString(m_celsius) + unit + QStringLiteral("  ·  ") + otherUnitString(m_celsius);
}

QSizeF ReadingBlock::readingSize() const
{
    return m_time ? BigClock::measure(Platform::clock().now(), readingSizePt)
                  : BigTemp::measure(m_celsius, readingSizePt, QFont::Medium);
}

QSize ReadingBlock::sizeHint() const
{
    const QSizeF reading = readingSize();
    const QFontMetricsF metrics(captionFont());
    const qreal width = std::max(reading.width(), captionLeading + metrics.horizontalAdvance(caption()));
    // The caption overlaps the reading's box by 14 px: a 200 px reading with a 30 px caption line
    // gives 200 − 14 + 30 = 216 px.
    const qreal height = reading.height() - captionRise + metrics.height();
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void ReadingBlock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(LayerOpacity::of(this));
    painter.setPen(palette().color(QPalette::WindowText));
    if (m_time)
        BigClock::paint(painter, QPointF(0, 0), Platform::clock().now(), readingSizePt);
    else
        BigTemp::paint(painter, QPointF(0, 0), m_celsius, readingSizePt, QFont::Medium);

    const QFont font = captionFont();
    painter.setFont(font);
    // Multiplied, so the caption follows the layer opacity at 0.8 of it.
    painter.setOpacity(painter.opacity() * captionOpacity);
    // The same caption top as sizeHint counts.
    const qreal top = readingSize().height() - captionRise;
    painter.drawText(QPointF(captionLeading, top + QFontMetricsF(font).ascent()), caption());
}
