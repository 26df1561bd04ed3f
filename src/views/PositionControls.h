#pragma once

#include <QWidget>

class ContinuousSlider;
class QLabel;
class WeatherModel;

// Moves and zooms the current picture: "Left / right" and "Up / down" over 0…1 (0 is the top)
// and "Zoom" over 1…2.5 with its percentage. Each slider passes only its own value to
// `WeatherModel::setFocus`, which remembers it for the picture; the sliders follow the model and
// a change of the model never writes back. With no picture chosen a moved slider springs back.
class PositionControls : public QWidget
{
    Q_OBJECT

public:
    explicit PositionControls(WeatherModel &model, QWidget *parent = nullptr);

    // The zoom as a whole percentage, rounded half away from zero: 1.125 reads 113%.
    static QString zoomPercent(double zoom);

private:
    void sync();

    WeatherModel &m_model;
    ContinuousSlider *m_x;
    ContinuousSlider *m_y;
    ContinuousSlider *m_zoom;
    QLabel *m_percent;
};
