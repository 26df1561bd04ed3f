#pragma once

#include <QObject>
#include <QPropertyAnimation>

class QGraphicsOpacityEffect;
class QWidget;

// Keeps a widget at half opacity until the pointer is over it, easing to full and back in
// 0.15 s: the live desktop's button bar stays in the background of the picture.
class Quiet : public QObject
{
    Q_OBJECT

public:
    static constexpr qreal restingOpacity = 0.5;

    // Belongs to the widget.
    explicit Quiet(QWidget &widget);

    qreal opacity() const;
    // Where it is heading: 1 while the pointer is over the widget.
    qreal target() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fadeTo(qreal opacity);

    QGraphicsOpacityEffect *m_effect;
    QPropertyAnimation m_fade;
};
