#pragma once

#include "CapsuleButton.h"

class FloatingLook;
class WeatherModel;

// The capsule "Look" button that opens the Look panel. In the main view it is checkable: checked
// while its host shows the panel. On the desktop it opens the floating Look window, or closes it
// when it is open.
class LookButton : public CapsuleButton
{
    Q_OBJECT

public:
    explicit LookButton(WeatherModel &model, QWidget *parent = nullptr);
    // `bar`: the info bar's button, whose window opens above the bar's icon.
    LookButton(WeatherModel &model, FloatingLook &floating, bool bar, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    WeatherModel &m_model;
};
