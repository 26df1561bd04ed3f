/*
 * Paints a line of text after a fixed accent bar. setText stores the text, refreshes the
 * accessible name and asks for a new layout and a repaint only when the text changes. The bar is
 * one font line tall whatever the text, and text too wide for the widget is elided at the right.
 */
#include "RainLine.h"

#include "Fonts.h"
#include "LayerOpacity.h"
#include "display/Colors.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal textLeading = 12;
constexpr qreal barWidth = 2;

QFont rainFont()
{
    return digitFont(22, QFont::DemiBold);
}

} // namespace

RainLine::RainLine(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void RainLine::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QSize RainLine::sizeHint() const
{
    const QFontMetricsF metrics(rainFont());
    // The full text advance plus the 12 px gap; an empty text gives 12 px, one line tall.
    return QSize(int(std::ceil(textLeading + metrics.horizontalAdvance(m_text))), int(std::ceil(metrics.height())));
}

QSize RainLine::minimumSizeHint() const
{
    // The minimum keeps only the bar and its gap, so a layout may squeeze the line and paintEvent
    // elides the rest.
    return QSize(int(textLeading), sizeHint().height());
}

void RainLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(LayerOpacity::of(this));
    const QFontMetricsF metrics(rainFont());
    painter.fillRect(QRectF(0, 0, barWidth, metrics.height()), accentBlue());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(rainFont());
    // Elides to the room left after the 12 px gap.
    const QString shown = metrics.elidedText(m_text, Qt::ElideRight, width() - textLeading);
    // A baseline at the ascent puts the top of the text at the widget's top, level with the bar.
    painter.drawText(QPointF(textLeading, metrics.ascent()), shown);
}
