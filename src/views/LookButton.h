#pragma once

#include <QAbstractButton>

class FloatingLook;
class WeatherModel;

// The capsule "Look" button that opens the Look panel. In the main view it is checkable: checked
// while its host shows the panel. On the desktop it opens the floating Look window, or closes it
// when it is open.
class LookButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit LookButton(WeatherModel &model, QWidget *parent = nullptr);
    // `bar`: the info bar's button, whose window opens above the bar's icon.
    LookButton(WeatherModel &model, FloatingLook &floating, bool bar, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    WeatherModel &m_model;
    bool m_hover = false;
};
