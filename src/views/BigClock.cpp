#include "BigClock.h"

#include "Fonts.h"
#include "display/Formatting.h"
#include "MonospacedDigits.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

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
    setAccessibleName(shortTime(date));
    updateGeometry();
    update();
}

QString BigClock::marker() const
{
    const QString text = amPmMarker(m_date);
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); }) ? text : QString();
}

QSize BigClock::sizeHint() const
{
    const QFont digits = digitFont(m_size, QFont::Medium);
    qreal width = MonospacedDigits::width(clockDigits(m_date), digits);
    qreal height = QFontMetricsF(digits).height();
    if (const QString text = marker(); !text.isEmpty()) {
        const QFontMetricsF metrics(digitFont(0.2 * m_size, QFont::DemiBold));
        width += 0.05 * m_size + metrics.horizontalAdvance(text);
        height = std::max(height, 0.215 * m_size + metrics.height());
    }
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void BigClock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(palette().color(QPalette::WindowText));

    const QFont digits = digitFont(m_size, QFont::Medium);
    const QString time = clockDigits(m_date);
    MonospacedDigits::draw(painter, QPointF(0, QFontMetricsF(digits).ascent()), time, digits);

    const QString text = marker();
    if (text.isEmpty())
        return;
    const QFont small = digitFont(0.2 * m_size, QFont::DemiBold);
    painter.setFont(small);
    painter.setOpacity(0.8);
    const qreal x = MonospacedDigits::width(time, digits) + 0.05 * m_size;
    painter.drawText(QPointF(x, 0.215 * m_size + QFontMetricsF(small).ascent()), text);
}
