/*
 * Measures and draws a temperature as its number in the digit font, with a smaller, light degree
 * sign raised beside it. The number comes from the shared temperature text with its degree signs
 * stripped, so the sign can be drawn apart in its own font. measure and paint use the same
 * offsets, 0.03 of the size across and 0.12 down, so the widget's size hint matches what it
 * paints.
 */
#include "BigTemp.h"

#include "Fonts.h"
#include "display/Formatting.h"
#include "MonospacedDigits.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QString degree = QStringLiteral("°");

QString number(double celsius)
{
    // remove takes out every degree sign, so the number is left whether the formatter put one sign
    // in or none.
    return temperatureString(celsius).remove(degree);
}

QFont degreeFont(qreal size)
{
    return systemFont(0.42 * size, QFont::Light);
}

} // namespace

BigTemp::BigTemp(double celsius, qreal size, QFont::Weight weight, QWidget *parent)
    : QWidget(parent)
    , m_celsius(celsius)
    , m_size(size)
    , m_weight(weight)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BigTemp::setCelsius(double celsius)
{
    // An equal reading causes no relayout or repaint. The test is exact equality on the double.
    if (celsius == m_celsius)
        return;
    m_celsius = celsius;
    updateGeometry();
    update();
}

QSizeF BigTemp::measure(double celsius, qreal size, QFont::Weight weight)
{
    const QFont font = digitFont(size, weight);
    const QFontMetricsF degreeMetrics(degreeFont(size));
    const qreal width = MonospacedDigits::width(number(celsius), font) + 0.03 * size + degreeMetrics.horizontalAdvance(degree);
    // Example at size 100: the sign's top is 12 down, so the height is the larger of the number's
    // line height and 12 plus the degree font's height.
    const qreal height = std::max(QFontMetricsF(font).height(), 0.12 * size + degreeMetrics.height());
    return {width, height};
}

void BigTemp::paint(QPainter &painter, QPointF topLeft, double celsius, qreal size, QFont::Weight weight)
{
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Both pieces hang from the top: the number at once, the degree sign 0.12 of the size lower.
    const QString text = number(celsius);
    const QFont font = digitFont(size, weight);
    MonospacedDigits::draw(painter, topLeft + QPointF(0, QFontMetricsF(font).ascent()), text, font);

    const QFont small = degreeFont(size);
    painter.setFont(small);
    const qreal x = MonospacedDigits::width(text, font) + 0.03 * size;
    painter.drawText(topLeft + QPointF(x, 0.12 * size + QFontMetricsF(small).ascent()), degree);
    painter.restore();
}

QSize BigTemp::sizeHint() const
{
    const QSizeF size = measure(m_celsius, m_size, m_weight);
    // Rounding up keeps the fractional extent from being clipped.
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

void BigTemp::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    paint(painter, QPointF(0, 0), m_celsius, m_size, m_weight);
}
