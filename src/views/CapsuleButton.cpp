/*
 * Gives capsule buttons their shared label font, padding, hover state and rounded hit area.
 * Subclasses size themselves with sizeAround and call paintCapsule before drawing their label.
 */
#include "CapsuleButton.h"

#include "CapsulePainting.h"
#include "Fonts.h"
#include "LayerOpacity.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr int paddingH = 12;
constexpr int paddingV = 6;

} // namespace

CapsuleButton::CapsuleButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFont(labelFont());
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont CapsuleButton::labelFont()
{
    return digitFont(15, QFont::Bold);
}

QSize CapsuleButton::sizeAround(qreal labelWidth)
{
    const QFontMetricsF metrics(labelFont());
    // Example: a label 57.3 wide gives 58 plus 24 across, and the font's height rounded up plus 12
    // down.
    return QSize(int(std::ceil(labelWidth)) + 2 * paddingH, int(std::ceil(metrics.height())) + 2 * paddingV);
}

void CapsuleButton::paintCapsule(QPainter &painter, bool light) const
{
    const QRectF bounds(rect());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(LayerOpacity::of(this));
    CapsulePainting::paintBackground(painter, this, bounds, light, m_hover);
    CapsulePainting::paintRim(painter, bounds, light);
}

bool CapsuleButton::hitButton(const QPoint &pos) const
{
    // Only points inside the rounded capsule count, not its corners. The half-pixel shift tests
    // the pixel's centre.
    return CapsulePainting::capsule(QRectF(rect())).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void CapsuleButton::enterEvent(QEnterEvent *event)
{
    // The repaint shows the raised fill while the pointer is over the button; leaving reverses it.
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CapsuleButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}
