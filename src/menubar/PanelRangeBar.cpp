/*
 * Paints the range bar: a gradient capsule across the full width, then a shadowed white dot. The
 * dot's left edge comes from PanelFigures::dotOffset for the stored fraction. setFraction only
 * stores the value and repaints. dotRect serves both painting and callers, so they agree on where
 * the dot is.
 */
#include "PanelRangeBar.h"

#include "PanelFigures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

constexpr int barHeight = 12;
constexpr qreal trackHeight = 5;
constexpr qreal trackOpacity = 0.9;
constexpr qreal shadowRadius = 2;
const QColor coolEnd = QColor::fromRgbF(0.36f, 0.62f, 1.0f);
const QColor warmEnd = QColor::fromRgbF(1.0f, 0.71f, 0.28f);
const QColor shadow = QColor::fromRgbF(0, 0, 0, 0.33f);

} // namespace

PanelRangeBar::PanelRangeBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("rangeBar"));
    // 12 pixels is one more than the 11-pixel dot, which leaves half a pixel above and below it:
    // (12 − 11) / 2 = 0.5.
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PanelRangeBar::setFraction(double fraction)
{
    // No clamping here; dotOffset keeps the dot within the bar for any fraction.
    m_fraction = fraction;
    update();
}

QRectF PanelRangeBar::dotRect() const
{
    const qreal d = PanelFigures::dotDiameter;
    return QRectF(PanelFigures::dotOffset(width(), m_fraction), (barHeight - d) / 2, d, d);
}

void PanelRangeBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF track(0, (barHeight - trackHeight) / 2, width(), trackHeight);
    QLinearGradient colours(track.topLeft(), track.topRight());
    colours.setColorAt(0, coolEnd);
    colours.setColorAt(1, warmEnd);
    QPainterPath capsule;
    capsule.addRoundedRect(track, trackHeight / 2, trackHeight / 2);
    painter.setOpacity(trackOpacity);
    painter.fillPath(capsule, colours);
    painter.setOpacity(1);

    // A soft shadow all round the dot, then the dot.
    const QRectF dot = dotRect();
    const qreal outer = dot.width() / 2 + shadowRadius;
    QRadialGradient soft(dot.center(), outer);
    soft.setColorAt(0, shadow);
    // The shadow is solid up to the dot's edge, then fades over shadowRadius. For the 11-pixel dot
    // this stop sits at 5.5 / 7.5 ≈ 0.73.
    soft.setColorAt((dot.width() / 2) / outer, shadow);
    soft.setColorAt(1, Qt::transparent);
    painter.setPen(Qt::NoPen);
    painter.setBrush(soft);
    painter.drawEllipse(dot.center(), outer, outer);
    painter.setBrush(Qt::white);
    painter.drawEllipse(dot);
}
