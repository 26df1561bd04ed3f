#pragma once

#include <QList>
#include <QWidget>

// The rings a wave button sends out, drawn over the window around the button, since they grow
// well past its edge. It takes no clicks and leaves the button's own disc alone.
class WaveRings : public QWidget
{
    Q_OBJECT

public:
    struct Ring
    {
        // 1 at the button's size.
        qreal scale = 1;
        qreal opacity = 0;
    };

    // Over `host`, which it is a child of.
    explicit WaveRings(QWidget *host);

    // Centres the rings on `disc` (in the host's coordinates) and draws these.
    void show(const QRect &disc, const QList<Ring> &rings);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF m_disc;
    QList<Ring> m_rings;
};
