#pragma once

#include <QFont>
#include <QSizeF>
#include <QWidget>

class QPainter;

// The big reading as a temperature: the number in the digit face with monospaced digits, and a
// smaller, light "°" raised to the top beside it. Drawn in the host's text colour.
class BigTemp : public QWidget
{
    Q_OBJECT

public:
    BigTemp(double celsius, qreal size, QFont::Weight weight, QWidget *parent = nullptr);

    double celsius() const { return m_celsius; }
    void setCelsius(double celsius);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The reading's extent, and the reading drawn from its top-left corner in the painter's pen.
    static QSizeF measure(double celsius, qreal size, QFont::Weight weight);
    static void paint(QPainter &painter, QPointF topLeft, double celsius, qreal size, QFont::Weight weight);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_celsius;
    qreal m_size;
    QFont::Weight m_weight;
};
