#pragma once

#include "platform/ScreenArea.h"

#include <QWidget>

class QPainter;

// The shade beside the panel: a gradient from clear to black at 0.70, darkest at the panel's edge.
class DockShade : public QWidget
{
    Q_OBJECT

public:
    explicit DockShade(ScreenArea::Edge edge, QWidget *parent = nullptr);

    ScreenArea::Edge edge() const { return m_edge; }

    static void paint(QPainter &painter, const QRectF &rect, ScreenArea::Edge edge);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ScreenArea::Edge m_edge;
};
