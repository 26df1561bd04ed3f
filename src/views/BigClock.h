#pragma once

#include <QDateTime>
#include <QWidget>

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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Drawn only when it holds a letter.
    QString marker() const;

    QDateTime m_date;
    qreal m_size;
};
