#pragma once

#include <QAbstractButton>
#include <QColor>

// One segment of a switch: its label in the digit face, white on a deep-blue capsule when
// selected, otherwise in the switch's text colour at 0.85 on nothing. The capsule is the click
// area; a segment has no pressed look of its own.
class SwitchSegment : public QAbstractButton
{
    Q_OBJECT

public:
    // `size` is the text size, `h` and `v` the padding around the text.
    SwitchSegment(const QString &text, qreal size, int h, int v, QWidget *parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    void setTextColour(const QColor &colour);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QFont labelFont() const;

    qreal m_size;
    int m_h;
    int m_v;
    bool m_selected = false;
    QColor m_textColour = Qt::white;
};
