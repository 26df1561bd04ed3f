#pragma once

#include <QWidget>

// Today's range as a bar from cool blue to warm orange, with a white dot where the temperature
// now lies in it (its centre at the fraction along the bar, never past the ends).
class PanelRangeBar : public QWidget
{
    Q_OBJECT

public:
    explicit PanelRangeBar(QWidget *parent = nullptr);

    double fraction() const { return m_fraction; }
    void setFraction(double fraction);
    // The dot's rectangle in the bar's coordinates.
    QRectF dotRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fraction = 0.5;
};
