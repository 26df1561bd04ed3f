#pragma once

#include <QWidget>

// The big reading of the weather column with its caption, painted as one widget: the caption
// moves 14 px up into the big digits' line box, which no layout gives. The temperature shows the
// other unit under it; the clock, which redraws every minute, shows both units.
class ReadingBlock : public QWidget
{
    Q_OBJECT

public:
    explicit ReadingBlock(QWidget *parent = nullptr);

    void setReading(bool time, double celsius);
    bool showsTime() const { return m_time; }
    QString caption() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSizeF readingSize() const;

    bool m_time = false;
    double m_celsius = 0;
};
