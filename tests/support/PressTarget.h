#pragma once

#include <QWidget>

// A top-level window that counts the presses it gets.
class PressTarget : public QWidget
{
public:
    explicit PressTarget(const QRect &geometry, Qt::WindowFlags flags = {})
        : QWidget(nullptr, flags)
    {
        setGeometry(geometry);
    }

    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};
