/*
 * Paints a button as its title alone, elided to whatever width the layout gives it. The two size
 * hints let a layout shrink it from the full title down to one character and an ellipsis.
 */
#include "PanelTextButton.h"

#include "display/Colors.h"
#include "views/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal textOpacity = 0.75;
constexpr qreal pressedOpacity = 0.4;

} // namespace

PanelTextButton::PanelTextButton(const QString &name, const QString &text, QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(name);
    setText(text);
    setFont(displayFont(12, QFont::Normal));
    setCursor(Qt::PointingHandCursor);
    // Narrower than its title when the row is short of room: the title is cut with "…".
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize PanelTextButton::minimumSizeHint() const
{
    const QFontMetricsF metrics(font());
    // The floor is the first character plus "…", so an empty title gives just the ellipsis width.
    return QSize(int(std::ceil(metrics.horizontalAdvance(text().left(1) + u'…'))), sizeHint().height());
}

QSize PanelTextButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return QSize(int(std::ceil(metrics.horizontalAdvance(text()))), int(std::ceil(metrics.height())));
}

void PanelTextButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(withOpacity(Qt::white, isDown() ? pressedOpacity : textOpacity));
    // Elided against the current width on every paint, so a resize needs nothing more than the
    // repaint.
    painter.drawText(rect(), Qt::AlignCenter, QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, width()));
}
