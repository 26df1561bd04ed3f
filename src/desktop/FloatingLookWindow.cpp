#include "FloatingLookWindow.h"

#include "views/LookPanel.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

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
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_panel);
}

void FloatingLookWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(shape, QColor::fromRgbF(0.05f, 0.06f, 0.08f));
    // The rim lies inside the edge.
    QPainterPath rim;
    rim.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5, cornerRadius - 0.5);
    painter.setPen(QPen(QColor::fromRgbF(0.32f, 0.32f, 0.32f), 1));
    painter.drawPath(rim);
}
