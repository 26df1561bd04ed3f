/*
 * Paints one selectable pill of a segmented switch. Its size comes from the label's bold
 * digit-font metrics plus the padding, and clicks count only inside the capsule shape, so the
 * rounded corners ignore presses. The owning frame pushes in the selection and the text colour,
 * and each setter repaints only on a real change.
 */
#include "SwitchSegment.h"

#include "CapsulePainting.h"
#include "LayerOpacity.h"
#include "Fonts.h"
#include "display/Colors.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal unselectedOpacity = 0.85;

} // namespace

SwitchSegment::SwitchSegment(const QString &text, qreal size, int h, int v, QWidget *parent)
    : QAbstractButton(parent)
    , m_size(size)
    , m_h(h)
    , m_v(v)
{
    setText(text);
    setFont(labelFont());
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont SwitchSegment::labelFont() const
{
    return digitFont(m_size, QFont::Bold);
}

void SwitchSegment::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void SwitchSegment::setTextColour(const QColor &colour)
{
    if (colour == m_textColour)
        return;
    m_textColour = colour;
    update();
}

QSize SwitchSegment::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    // Both dimensions are rounded up before the padding is added; for example, a label 60.3 pixels
    // wide with h of 14 gives a width of 61 + 28 = 89.
    return QSize(int(std::ceil(metrics.horizontalAdvance(text()))) + 2 * m_h, int(std::ceil(metrics.height())) + 2 * m_v);
}

bool SwitchSegment::hitButton(const QPoint &pos) const
{
    // Adding half a pixel tests the centre of the pressed pixel rather than its top-left corner
    // against the antialiased capsule.
    return CapsulePainting::capsule(QRectF(rect())).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void SwitchSegment::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(LayerOpacity::of(this));
    if (m_selected)
        painter.fillPath(CapsulePainting::capsule(QRectF(rect())), deepBlue());
    painter.setFont(labelFont());
    // Unselected labels use the frame's colour faded to 0.85 so that the white selected label
    // stands apart.
    painter.setPen(m_selected ? QColor(Qt::white) : withOpacity(m_textColour, unselectedOpacity));
    painter.drawText(rect(), Qt::AlignCenter, text());
}
