/*
 * Paints a round button: the backdrop's dark material clipped to a circle, a faint white wash, an
 * inset white rim and a centred gear symbol; clicks count only inside the circle. The button keeps
 * a reference to the backdrop, so the backdrop must outlive it.
 */
#include "SettingsGear.h"

#include "Symbols.h"
#include "ViewBackdrop.h"
#include "display/Colors.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal rimWidth = 1.2;
// The gear of a 17 px semibold symbol font.
constexpr int gearExtent = 19;

} // namespace

SettingsGear::SettingsGear(const ViewBackdrop &backdrop, QWidget *parent)
    : QAbstractButton(parent)
    , m_backdrop(backdrop)
{
    setObjectName(QStringLiteral("settingsGear"));
    setToolTip(QStringLiteral("Settings"));
    setAccessibleName(QStringLiteral("Settings"));
    setCursor(Qt::PointingHandCursor);
    // Clicking does not take keyboard focus, and the button is left out of tab focus.
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(side, side);
}

bool SettingsGear::hitButton(const QPoint &pos) const
{
    const QPointF offset = QPointF(pos) - QRectF(rect()).center();
    // Compares squared distances, so no square root is needed: inside when the offset squared is
    // at most 19² = 361 for the 38 px side.
    return offset.x() * offset.x() + offset.y() * offset.y() <= side * side / 4.0;
}

void SettingsGear::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0, 0, side, side);
    QPainterPath disc;
    disc.addEllipse(circle);
    m_backdrop.paintMaterial(painter, this, disc, ViewBackdrop::Scheme::Dark);
    painter.fillPath(disc, withOpacity(Qt::white, 0.14));

    painter.setPen(QPen(withOpacity(Qt::white, 0.55), rimWidth));
    painter.setBrush(Qt::NoBrush);
    // Insetting by half the pen width keeps the whole 1.2 px rim inside the circle rather than
    // half outside it.
    painter.drawEllipse(circle.adjusted(rimWidth / 2, rimWidth / 2, -rimWidth / 2, -rimWidth / 2));

    // The top-left corner that centres the 19 px gear: 19 − 9.5 = 9.5 on each axis.
    const QPointF corner = circle.center() - QPointF(gearExtent / 2.0, gearExtent / 2.0);
    painter.drawPixmap(corner, Symbols::pixmap(QStringLiteral("gearshape.fill"), gearExtent, Qt::white, devicePixelRatioF()));
}
