/*
 * Paints the shade beside a panel: the static paint fills any rectangle with a gradient running
 * toward the given edge, and paintEvent applies it to the widget's whole rectangle with the edge
 * fixed at construction.
 */
#include "DockShade.h"

#include "display/Colors.h"

#include <QLinearGradient>
#include <QPainter>

DockShade::DockShade(ScreenArea::Edge edge, QWidget *parent)
    : QWidget(parent)
    , m_edge(edge)
{
    setObjectName(QStringLiteral("dockShade"));
}

void DockShade::paint(QPainter &painter, const QRectF &rect, ScreenArea::Edge edge)
{
    // From the clear end to the panel's edge.
    QLinearGradient gradient;
    switch (edge) {
    case ScreenArea::Edge::Left:
        gradient = QLinearGradient(rect.topRight(), rect.topLeft());
        break;
    case ScreenArea::Edge::Right:
        gradient = QLinearGradient(rect.topLeft(), rect.topRight());
        break;
    case ScreenArea::Edge::Bottom:
    // An edge of None takes Bottom's top-to-bottom direction, darkest along the lower side.
    case ScreenArea::Edge::None:
        gradient = QLinearGradient(rect.topLeft(), rect.bottomLeft());
        break;
    }
    gradient.setColorAt(0, Qt::transparent);
    gradient.setColorAt(0.5, withOpacity(Qt::black, 0.45));
    gradient.setColorAt(1, withOpacity(Qt::black, 0.70));
    painter.fillRect(rect, gradient);
}

void DockShade::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_edge);
}
