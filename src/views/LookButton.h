#pragma once

#include "CapsuleButton.h"

class WeatherModel;

// The capsule "Look" button that opens the Look panel. It is checkable: checked while its host
// shows the panel. The desktop makes it a plain button and answers its clicks itself
// (`FloatingLook::attach`).
class LookButton : public CapsuleButton
{
    Q_OBJECT

public:
    explicit LookButton(WeatherModel &model, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    WeatherModel &m_model;
};
