#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;
class SwitchSegment;
class WeatherModel;

// The frame of a segmented switch: its segments in a row on the switch capsule with its rim, in
// the colours of the picture's text look. The help text is the tooltip and the accessible name.
// Each switch adds its segments and says which one is selected.
class SwitchFrame : public QWidget
{
    Q_OBJECT

public:
    SwitchFrame(WeatherModel &model, const QString &help, QWidget *parent = nullptr);

protected:
    // `size` is the text size of the segments, `h` and `v` the padding around their text.
    SwitchSegment *addSegment(const QString &text, const QString &objectName, qreal size, int h, int v);
    // Selects the segment at the index; any other index selects none.
    void select(qsizetype index);

    WeatherModel &model() const { return m_model; }

    void paintEvent(QPaintEvent *event) override;

private:
    void applyLook();

    WeatherModel &m_model;
    QHBoxLayout *m_row;
    QList<SwitchSegment *> m_segments;
};
