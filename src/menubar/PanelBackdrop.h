#pragma once

#include <QCoroTask>
#include <QImage>
#include <QWidget>

class WeatherModel;

// What the tray panel is drawn on: a dark translucent material, the current picture filling the
// panel blurred over it, and a dark gradient over both, stronger at the bottom. The blur is made
// off the main thread once per picture and panel size; painting only draws it.
class PanelBackdrop : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal blurRadius = 10;

    explicit PanelBackdrop(WeatherModel &model, QWidget *parent = nullptr);

    // The picture filling `pixels` (cropped around its centre to keep its shape), blurred by a
    // Gaussian of standard deviation `radius` pixels; beyond its edges lies nothing, so the edges
    // fade.
    static QImage blurred(const QImage &picture, QSize pixels, qreal radius);

    // The blurred picture drawn now; null while there is no picture.
    QImage blurredPicture() const { return m_blurred; }

Q_SIGNALS:
    // A new blurred picture is drawn.
    void blurReady();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Blurs the model's picture at the backdrop's size unless that one is drawn or on its way.
    void follow();
    QCoro::Task<> blur(quint64 generation, QImage picture, QSize pixels, qreal ratio);

    WeatherModel &m_model;
    QImage m_blurred;
    // The picture (its cache key) and size of the blur drawn or being made.
    qint64 m_pictureKey = 0;
    QSize m_pixels;
    quint64 m_generation = 0;
};
