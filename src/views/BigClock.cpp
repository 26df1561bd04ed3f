/*
 * Measures and draws the clock reading: the hour and minute digits in the digit font at the given
 * size, with the AM/PM marker at a fifth of that size beside them. measure and paint use the same
 * offsets, 0.05 of the size across and 0.215 down. The widget's size hint comes from measure, so
 * it fits what paintEvent draws. Either static can also draw on another painter without a widget.
 */
#include "BigClock.h"

#include "Fonts.h"
#include "display/Formatting.h"
#include "MonospacedDigits.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The AM/PM marker, drawn only when it holds a letter.
QString marker(const QDateTime &date)
{
    // A marker with no letter in it is dropped. An empty or punctuation-only marker then takes no
    // room in measure and draws nothing in paint.
    const QString text = amPmMarker(date);
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); }) ? text : QString();
}

} // namespace

BigClock::BigClock(const QDateTime &date, qreal size, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setDate(date);
}

void BigClock::setDate(const QDateTime &date)
{
    m_date = date;
    // The width depends on the digits and on whether a marker shows, so the layout is asked to
    // fetch the size again before the repaint.
    setAccessibleName(shortTime(date));
    updateGeometry();
    update();
}

QSizeF BigClock::measure(const QDateTime &date, qreal size)
{
    const QFont digits = digitFont(size, QFont::Medium);
    qreal width = MonospacedDigits::width(clockDigits(date), digits);
    qreal height = QFontMetricsF(digits).height();
    if (const QString text = marker(date); !text.isEmpty()) {
        const QFontMetricsF metrics(digitFont(0.2 * size, QFont::DemiBold));
        // Example at size 100: the marker starts 5 past the digits and its top sits 21.5 down. The
        // height is then the larger of the digits' line height and 21.5 plus the small font's
        // height.
        width += 0.05 * size + metrics.horizontalAdvance(text);
        height = std::max(height, 0.215 * size + metrics.height());
    }
    return {width, height};
}

void BigClock::paint(QPainter &painter, QPointF topLeft, const QDateTime &date, qreal size)
{
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont digits = digitFont(size, QFont::Medium);
    const QString time = clockDigits(date);
    // Text is drawn from its baseline, so adding the ascent puts the top of the digits at topLeft.
    MonospacedDigits::draw(painter, topLeft + QPointF(0, QFontMetricsF(digits).ascent()), time, digits);

    if (const QString text = marker(date); !text.isEmpty()) {
        const QFont small = digitFont(0.2 * size, QFont::DemiBold);
        painter.setFont(small);
        // Multiplying keeps the marker fainter than whatever opacity the caller set; restore below
        // undoes it.
        painter.setOpacity(painter.opacity() * 0.8);
        const qreal x = MonospacedDigits::width(time, digits) + 0.05 * size;
        painter.drawText(topLeft + QPointF(x, 0.215 * size + QFontMetricsF(small).ascent()), text);
    }
    painter.restore();
}

QSize BigClock::sizeHint() const
{
    const QSizeF size = measure(m_date, m_size);
    // Rounding up keeps a fractional extent from clipping the last pixel column or row.
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

void BigClock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    paint(painter, QPointF(0, 0), m_date, m_size);
}
