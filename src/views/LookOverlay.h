#pragma once

#include <QWidget>

class LookPanel;
class QPainterPath;
class QAbstractButton;
class WeatherModel;

// The Look panel over the main window, shown while the Look button is checked: a catcher over the
// whole view, so that a click anywhere outside the panel closes it, and the panel in its speech
// bubble, 129 below the view's top, the bubble's arrow pointing at the Look button wherever our
// fonts put it.
class LookOverlay : public QWidget
{
    Q_OBJECT

public:
    static constexpr int panelWidth = 290;
    static constexpr int top = 129;

    LookOverlay(WeatherModel &model, QAbstractButton &lookButton, QWidget *view);

    LookPanel *panel() const { return m_panel; }
    // Follows the view's size and the Look button's place.
    void place();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QRectF callout() const;
    qreal arrowY() const;
    // The speech bubble's outline, arrow included.
    QPainterPath bubble() const;

    QAbstractButton &m_lookButton;
    LookPanel *m_panel;
};
