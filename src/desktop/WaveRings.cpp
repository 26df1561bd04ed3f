/*
 * Draws a wave button's rings in a square child widget centred on the button's disc, so the rings
 * can grow past the button. show sizes, places, raises and repaints that square. paintEvent clips
 * out the disc and strokes each visible ring around its centre.
 */
#include "WaveRings.h"

#include "display/Colors.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The largest ring is 2.8 times the button.
constexpr qreal reach = 2.8;

} // namespace

WaveRings::WaveRings(QWidget *host)
    : QWidget(host)
{
    setObjectName(QStringLiteral("waveRings"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void WaveRings::show(const QRect &disc, const QList<Ring> &rings)
{
    // For a disc 40 wide, the square is 112 on a side and starts 36 above and left of the disc.
    // toAlignedRect rounds it out to whole pixels, and m_disc is kept in the square's own
    // coordinates.
    const qreal side = disc.width() * reach;
    const QRect area = QRectF(QRectF(disc).center() - QPointF(side / 2, side / 2), QSizeF(side, side)).toAlignedRect();
    m_disc = QRectF(disc).translated(-area.topLeft());
    m_rings = rings;
    setGeometry(area);
    raise();
    QWidget::show();
    update();
}

void WaveRings::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The disc covers the rings under it.
    QPainterPath outside;
    outside.addRect(QRectF(rect()));
    QPainterPath disc;
    disc.addEllipse(m_disc);
    painter.setClipPath(outside.subtracted(disc));
    const QPointF centre = m_disc.center();
    for (const Ring &ring : std::as_const(m_rings)) {
        if (ring.opacity <= 0)
            continue;
        // A line 1 wide inside the circle's edge, scaled with it.
        const qreal width = ring.scale;
        // For a disc 40 wide at scale 2, the pen is 2 wide and the radius is 39, so the stroke's
        // outer edge lies at 40. Rings at zero opacity or less are skipped.
        const qreal radius = m_disc.width() / 2 * ring.scale - width / 2;
        painter.setOpacity(ring.opacity);
        painter.setPen(QPen(accentBlue(), width));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, radius, radius);
    }
}
