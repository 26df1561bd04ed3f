#pragma once

#include <QDateTime>
#include <QSizeF>
#include <QWidget>

class QPainter;

// The big reading as the time: the local hour and minute in the digit face with monospaced
// digits and, on a 12-hour clock, the AM/PM marker small beside them at the top. Drawn in the
// host's text colour; its accessible name is the time in the short style.
class BigClock : public QWidget
{
    Q_OBJECT

public:
    BigClock(const QDateTime &date, qreal size, QWidget *parent = nullptr);

    QDateTime date() const { return m_date; }
    void setDate(const QDateTime &date);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The clock's extent, and the clock drawn from its top-left corner in the painter's pen.
    static QSizeF measure(const QDateTime &date, qreal size);
    static void paint(QPainter &painter, QPointF topLeft, const QDateTime &date, qreal size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QDateTime m_date;
    qreal m_size;
};
