/*
 * Paints the bar's close button as a fixed 24-pixel square without focus: a faint white disc with
 * a white cross symbol centred on it.
 */
#include "BarCloseButton.h"

#include "display/Colors.h"
#include "views/Symbols.h"

#include <QPainter>

namespace {

constexpr int side = 24;
// The cross at the size of a 10-point bold glyph.
constexpr int crossExtent = 10;

} // namespace

BarCloseButton::BarCloseButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("hideInfoBarButton"));
    setToolTip(QStringLiteral("Hide this bar"));
    setAccessibleName(QStringLiteral("Hide this bar"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize BarCloseButton::sizeHint() const
{
    return QSize(side, side);
}

void BarCloseButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(Qt::white, 0.14));
    painter.drawEllipse(QRectF(rect()));
    // At 24×24 the centre is (12, 12); subtracting half of 10 gives (7, 7), so the 10-pixel cross
    // sits centred on the disc.
    const QPointF corner = QRectF(rect()).center() - QPointF(crossExtent, crossExtent) / 2;
    // Passing the device pixel ratio keeps the symbol sharp on high-density screens.
    painter.drawPixmap(corner, Symbols::pixmap(QStringLiteral("xmark"), crossExtent, Qt::white, devicePixelRatioF()));
}
