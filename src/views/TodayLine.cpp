/*
 * Draws today's first line, a symbol followed by the condition text, and an optional high/low line
 * below it. sizeHint and paintEvent use the same fonts and spacing constants, so what is painted
 * fits the size reported. setToday refreshes the accessible name, geometry and painting together,
 * and skips all of them when nothing changed.
 */
#include "TodayLine.h"

#include "Fonts.h"
#include "LayerOpacity.h"
#include "Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal lineSpacing = 6;
constexpr qreal symbolGap = 8;
constexpr qreal highLowOpacity = 0.85;

QFont conditionFont()
{
    return digitFont(26, QFont::DemiBold);
}

QFont highLowFont()
{
    return digitFont(22, QFont::Medium);
}

// A symbol drawn in a font of `size` pixels stands a little taller than the size.
int symbolExtent()
{
    // 26 is the condition font's pixel size: 26 × 1.1 = 28.6, which rounds to a 29-pixel symbol.
    return int(std::lround(26 * 1.1));
}

} // namespace

TodayLine::TodayLine(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TodayLine::setToday(const QString &symbol, const QString &condition, const QString &highLow, bool light)
{
    // Equal values return early, which avoids a needless relayout of the parent.
    if (symbol == m_symbol && condition == m_condition && highLow == m_highLow && light == m_light)
        return;
    m_light = light;
    m_symbol = symbol;
    m_condition = condition;
    m_highLow = highLow;
    setAccessibleName(highLow.isEmpty() ? condition : condition + QStringLiteral(", ") + highLow);
    // The size hint depends on the widths of the texts, so the layout must be told to ask again.
    updateGeometry();
    update();
}

QSize TodayLine::sizeHint() const
{
    const QFontMetricsF condition(conditionFont());
    qreal width = symbolExtent() + symbolGap + condition.horizontalAdvance(m_condition);
    // The first line is as tall as the taller of the text and the symbol; paintEvent centres both
    // vertically within that height.
    qreal height = std::max(condition.height(), qreal(symbolExtent()));
    if (!m_highLow.isEmpty()) {
        const QFontMetricsF highLow(highLowFont());
        width = std::max(width, highLow.horizontalAdvance(m_highLow));
        height += lineSpacing + highLow.height();
    }
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void TodayLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(LayerOpacity::of(this));
    // The colour comes from the palette, so it follows whatever window-text colour the parent
    // sets.
    const QColor text = palette().color(QPalette::WindowText);

    const QFontMetricsF condition(conditionFont());
    const qreal firstLine = std::max(condition.height(), qreal(symbolExtent()));
    const int extent = symbolExtent();
    const QPixmap symbol = Symbols::onLook(m_symbol, extent, text, m_light, devicePixelRatioF());
    painter.drawPixmap(QPointF(0, (firstLine - extent) / 2), symbol);
    painter.setPen(text);
    painter.setFont(conditionFont());
    // The baseline sits at the top of the vertically centred text box plus the font's ascent.
    painter.drawText(QPointF(extent + symbolGap, (firstLine - condition.height()) / 2 + condition.ascent()), m_condition);

    if (m_highLow.isEmpty())
        return;
    const QFontMetricsF highLow(highLowFont());
    painter.setFont(highLowFont());
    // Multiplying keeps the layer opacity and fades the second line to 0.85 of it.
    painter.setOpacity(painter.opacity() * highLowOpacity);
    painter.drawText(QPointF(0, firstLine + lineSpacing + highLow.ascent()), m_highLow);
}
