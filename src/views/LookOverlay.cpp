/*
 * A transparent widget over the whole view that paints the Look panel's speech bubble and closes
 * the panel on clicks outside it. It opens and closes with the Look button's toggled signal. Both
 * the panel's close callback and an outside click simply uncheck that button. callout() derives
 * the bubble from the button's position, and arrowY(), bubble() and place() all rely on it.
 */
#include "LookOverlay.h"

#include "CalloutShape.h"
#include "LookPanel.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr qreal trailingPadding = 10;
constexpr qreal radius = 22;
constexpr qreal tail = 10;
// Between the arrow's tip and the Look button.
constexpr qreal gap = 6;

} // namespace

LookOverlay::LookOverlay(WeatherModel &model, QAbstractButton &lookButton, QWidget *view)
    : QWidget(view)
    , m_lookButton(lookButton)
    , m_panel(new LookPanel(model, panelWidth, [&lookButton] { lookButton.setChecked(false); }, this))
{
    setObjectName(QStringLiteral("lookOverlay"));
    connect(&lookButton, &QAbstractButton::toggled, this, [this](bool open) {
        if (open) {
            place();
            show();
            raise();
        } else {
            hide();
        }
    });
    hide();
}

QRectF LookOverlay::callout() const
{
    const qreal width = panelWidth + trailingPadding;
    // The bubble's right edge stops 6 short of the button's left edge, in view coordinates.
    const qreal right = m_lookButton.mapTo(parentWidget(), QPoint(0, 0)).x() - gap;
    return QRectF(right - width, top, width, m_panel->sizeHint().height());
}

qreal LookOverlay::arrowY() const
{
    const qreal y = m_lookButton.mapTo(parentWidget(), QPoint(0, 0)).y() + m_lookButton.height() / 2.0 - top;
    // The arrow, 18 tall, stays on the straight part of the bubble's edge.
    return std::clamp(y, radius + 9, std::max(radius + 9, callout().height() - radius - 9));
}

QPainterPath LookOverlay::bubble() const
{
    const QRectF frame = callout();
    return CalloutShape::path(frame, frame.top() + arrowY(), radius, tail);
}

void LookOverlay::place()
{
    setGeometry(parentWidget()->rect());
    const QRectF bubble = callout();
    // The panel takes 290 of the bubble's 300 width, from its left edge.
    m_panel->setGeometry(QRect(bubble.topLeft().toPoint(), QSize(panelWidth, int(bubble.height()))));
    update();
}

void LookOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = bubble();
    painter.fillPath(shape, QColor::fromRgbF(0.05f, 0.06f, 0.08f));
    QPen rim(QColor::fromRgbF(0.32f, 0.32f, 0.32f), 1);
    rim.setMiterLimit(10);
    painter.strokePath(shape, rim);
}

void LookOverlay::mousePressEvent(QMouseEvent *event)
{
    // Clicks inside the bubble are left to the panel; any other click unchecks the button, and the
    // toggled handler hides the overlay.
    if (bubble().contains(event->position()))
        return;
    m_lookButton.setChecked(false);
}
