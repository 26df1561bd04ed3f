/*
 * Builds the floating Look window around a LookPanel 320 pixels wide and paints its backdrop. The
 * backdrop is a dark fill, rounded only when a compositor gives the window a translucent
 * background, with a one-pixel grey rim.
 */
#include "FloatingLookWindow.h"

#include "platform/Platform.h"
#include "platform/WindowSystem.h"
#include "views/LookPanel.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int panelWidth = 320;
constexpr qreal cornerRadius = 22;

} // namespace

FloatingLookWindow::FloatingLookWindow(WeatherModel &model, std::function<void()> close)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint)
    , m_panel(new LookPanel(model, panelWidth, std::move(close), this))
{
    setObjectName(QStringLiteral("lookWindow"));
    setWindowTitle(QStringLiteral("Look"));
    // Among the desktop's windows, which the window manager may leave inactive.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // Round corners need a compositor; without one the window stays a plain dark rectangle.
    m_translucent = Platform::windowSystem().compositing();
    if (m_translucent)
        setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // SetFixedSize pins the window to the panel's size hint, so it follows the panel's size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_panel);
}

void FloatingLookWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = m_translucent ? cornerRadius : 0;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, QColor::fromRgbF(0.05f, 0.06f, 0.08f));
    // The rim lies inside the edge.
    QPainterPath rim;
    // Half a pixel in on each side keeps the 1-pixel pen wholly inside the window. The radius
    // shrinks likewise, clamped so that a radius of 0 gives 0 rather than -0.5.
    rim.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), std::max(radius - 0.5, 0.0),
                       std::max(radius - 0.5, 0.0));
    painter.setPen(QPen(QColor::fromRgbF(0.32f, 0.32f, 0.32f), 1));
    painter.drawPath(rim);
}
