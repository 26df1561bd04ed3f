#pragma once

#include <QAbstractButton>

class QPainter;

// A button whose label shrinks to 0.94 about its centre while it is held down, at once, with
// no animation of its own. Subclasses paint the label.
class SteadyButton : public QAbstractButton
{
    Q_OBJECT

public:
    using QAbstractButton::QAbstractButton;

    static constexpr qreal pressedScale = 0.94;

protected:
    void paintEvent(QPaintEvent *event) final;
    virtual void paintLabel(QPainter &painter) = 0;
};
