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
    if (celsius == m_celsius)
        return;
    m_celsius = celsius;
    updateGeometry();
    update();
}

QString BigTemp::number() const
{
    return temperatureString(m_celsius).remove(degree);
}

QFont BigTemp::numberFont() const
{
    return digitFont(m_size, m_weight);
}

QFont BigTemp::degreeFont() const
{
    return systemFont(0.42 * m_size, QFont::Light);
}

QSize BigTemp::sizeHint() const
{
    const QFontMetricsF numberMetrics(numberFont());
    const QFontMetricsF degreeMetrics(degreeFont());
    const qreal width = MonospacedDigits::width(number(), numberFont()) + 0.03 * m_size + degreeMetrics.horizontalAdvance(degree);
    const qreal height = std::max(numberMetrics.height(), 0.12 * m_size + degreeMetrics.height());
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void BigTemp::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(palette().color(QPalette::WindowText));

    // Both pieces hang from the top: the number at once, the degree sign 0.12 of the size lower.
    const QString text = number();
    const QFont font = numberFont();
    MonospacedDigits::draw(painter, QPointF(0, QFontMetricsF(font).ascent()), text, font);

    const QFont small = degreeFont();
    painter.setFont(small);
    const qreal x = MonospacedDigits::width(text, font) + 0.03 * m_size;
    painter.drawText(QPointF(x, 0.12 * m_size + QFontMetricsF(small).ascent()), degree);
}
