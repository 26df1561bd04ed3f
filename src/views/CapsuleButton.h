#pragma once

#include <QAbstractButton>

class QPainter;

// A capsule button over the picture with a label in the digit face: the capsule takes the
// clicks, and is raised while the pointer is over it. Subclasses paint the label over
// `paintCapsule`.
class CapsuleButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit CapsuleButton(QWidget *parent = nullptr);

    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    static constexpr int spacing = 6;

    static QFont labelFont();
    // The capsule around a label `labelWidth` wide.
    static QSize sizeAround(qreal labelWidth);
    // Readies the painter (antialiased, at the layer's opacity) and paints the capsule on the
    // `light` look, raised while hovered, with its rim.
    void paintCapsule(QPainter &painter, bool light) const;

    bool hitButton(const QPoint &pos) const override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_hover = false;
};
