/*
 * A button that fills its own window and triggers the main-window action when clicked, drawn as a
 * rounded square of faint black.
 */
#include "MarkButton.h"

#include "DesktopActions.h"
#include "display/Colors.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal cornerRadius = 9;

} // namespace

MarkButton::MarkButton(QAction *openMainWindow, QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("markButton"));
    setToolTip(QStringLiteral("Open Pelmora"));
    setAccessibleName(QStringLiteral("Open Pelmora"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // It fills its window.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The click is tied to `openMainWindow` through `DesktopActions::runOnClick`.
    DesktopActions::runOnClick(*this, openMainWindow);
}

void MarkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    // A fill of black at 0.06 opacity, rounded at radius 9, leaves the square only just visible.
    painter.fillPath(shape, withOpacity(Qt::black, 0.06));
}
