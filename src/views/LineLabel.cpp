/*
 * A one-line label in three modes: plain text elided to the width it gets, digits of equal width
 * drawn by MonospacedDigits and never elided, and an optional coloured bar with padding before the
 * text. The size policy follows the mode. Each setter calls updateGeometry so the layout picks up
 * the new hints.
 */
#include "LineLabel.h"

#include "LayerOpacity.h"
#include "MonospacedDigits.h"
#include "display/Colors.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal barWidth = 2;

} // namespace

LineLabel::LineLabel(const QFont &font, qreal opacity, QWidget *parent)
    : QWidget(parent)
    , m_opacity(opacity)
{
    setFont(font);
    // Never wider than its text; narrower when the layout is short of room.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

LineLabel::LineLabel(const QString &objectName, const QFont &font, qreal opacity, QWidget *parent)
    : LineLabel(font, opacity, parent)
{
    setObjectName(objectName);
}

void LineLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void LineLabel::setMonospacedDigits(bool on)
{
    m_monospacedDigits = on;
    // Monospaced digits are never elided, so the label becomes Fixed at its full width.
    setSizePolicy(on ? QSizePolicy::Fixed : QSizePolicy::Maximum, QSizePolicy::Fixed);
    updateGeometry();
    update();
}

void LineLabel::setLeadingBar(const QColor &colour, int padding)
{
    m_leadingBar = colour;
    m_barPadding = padding;
    updateGeometry();
    update();
}

int LineLabel::leadingPadding() const
{
    // Without a valid bar colour no padding is reserved, so setLeadingBar with an invalid QColor
    // removes both the bar and its padding.
    return m_leadingBar.isValid() ? m_barPadding : 0;
}

qreal LineLabel::textWidth() const
{
    return m_monospacedDigits ? MonospacedDigits::width(m_text, font()) : QFontMetricsF(font()).horizontalAdvance(m_text);
}

QSize LineLabel::sizeHint() const
{
    return QSize(leadingPadding() + int(std::ceil(textWidth())), int(std::ceil(QFontMetricsF(font()).height())));
}

QSize LineLabel::minimumSizeHint() const
{
    if (m_monospacedDigits)
        return sizeHint();
    // Room for the ellipsis alone.
    const QFontMetricsF metrics(font());
    // With padding 8 and an ellipsis 9 wide, the minimum width is 17.
    return QSize(leadingPadding() + int(std::ceil(metrics.horizontalAdvance(QStringLiteral("…")))), sizeHint().height());
}

void LineLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(LayerOpacity::of(this));
    if (m_leadingBar.isValid())
        painter.fillRect(QRectF(0, 0, barWidth, height()), m_leadingBar);
    // The label's own opacity goes into the pen colour and the layer's goes on the painter, so the
    // bar gets only the layer's opacity.
    painter.setPen(withOpacity(palette().color(QPalette::WindowText), m_opacity));
    const QFontMetricsF metrics(font());
    // Centres the font's line height vertically in the widget.
    const qreal baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    if (m_monospacedDigits) {
        MonospacedDigits::draw(painter, QPointF(0, baseline), m_text, font());
        return;
    }
    painter.setFont(font());
    const qreal room = width() - leadingPadding();
    painter.drawText(QPointF(leadingPadding(), baseline), metrics.elidedText(m_text, Qt::ElideRight, room));
}
