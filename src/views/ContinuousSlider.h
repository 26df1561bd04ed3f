#pragma once

#include <QSlider>

// A horizontal slider over a range of real numbers. QSlider counts in integers, so the range is
// laid over 0…10000 steps. Setting the amount announces nothing; `amountMoved` comes only from
// what the user does (dragging, clicking the groove, keys, the wheel).
class ContinuousSlider : public QSlider
{
    Q_OBJECT

public:
    ContinuousSlider(double minimum, double maximum, QWidget *parent = nullptr);

    double amount() const;
    void setAmount(double amount);

Q_SIGNALS:
    void amountMoved(double amount);

private:
    double toAmount(int position) const;

    double m_minimum;
    double m_maximum;
};
