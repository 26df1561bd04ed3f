#pragma once

#include <QWidget>

class QPainter;
class QRectF;
class WeatherModel;

// The drawn brand mark: a rounded square holding the outline of a water drop with a small ring
// and a dot in its lower part. Its colours follow the model's text look; `outlineOnly` leaves
// only a faint fill behind the rim and the glyph.
class SubtleBrandIcon : public QWidget
{
    Q_OBJECT

public:
    SubtleBrandIcon(qreal size, bool outlineOnly, WeatherModel &model, QWidget *parent = nullptr);

    QSize sizeHint() const override;

    // The mark drawn in a square; `light` is the model's light look.
    static void paint(QPainter &painter, const QRectF &square, bool outlineOnly, bool light);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_size;
    bool m_outlineOnly;
    WeatherModel &m_model;
};
