#pragma once

#include "pictures/ArtShade.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QSize>
#include <QVariantAnimation>

#include <optional>

class QPainter;
class QPainterPath;
class QWidget;

// What the main view draws behind its column: the night-navy ground, the picture placed at its
// focus and zoom (a new picture cross-fades in over 1.6 s), and the shade; and the "ultra-thin
// material" of the view's translucent shapes, one blurred, reduced copy of that scene. Placing a
// picture and blurring run off the main thread, once per picture, placement, shade and view size;
// painting only draws images that are ready. The shade is drawn off the main thread too, once per
// size and strength, and pictures given way to are freed on a worker. Main thread.
class ViewBackdrop : public QObject
{
    Q_OBJECT

public:
    enum class Scheme { Dark, Light };

    struct Picture
    {
        qint64 id = 0;
        QImage image;
        QPointF focus{0.5, 0.5};
        double zoom = 1.0;

        friend bool operator==(const Picture &a, const Picture &b)
        {
            return a.id == b.id && a.image.cacheKey() == b.image.cacheKey() && a.focus == b.focus && a.zoom == b.zoom;
        }
    };

    // Drawn by `view`, which owns it.
    explicit ViewBackdrop(QWidget *view);

    // The backdrop of the view a widget lies in; none outside a main view.
    static const ViewBackdrop *of(const QWidget *widget);

    void setSize(QSize size, qreal devicePixelRatio);
    void setPicture(const std::optional<Picture> &picture);
    void setShade(const ArtShade &shade);

    // The ground, the picture and the shade over (0, 0, size).
    void paint(QPainter &painter) const;
    // The material under a shape in the coordinates of `on`, a widget inside the view: the
    // blurred scene filling the shape under the scheme's tint, at `opacity`.
    void paintMaterial(QPainter &painter, const QWidget *on, const QPainterPath &shape, Scheme scheme, qreal opacity = 1) const;

    // The picture asked for last, with the focus and zoom it is placed at.
    std::optional<Picture> picture() const { return m_picture; }
    // The id of the picture drawn at full strength once any cross-fade ends; none for the ground.
    std::optional<qint64> pictureId() const;
    bool isFading() const { return m_fade.state() == QAbstractAnimation::Running; }

Q_SIGNALS:
    // Something drawn changed: repaint.
    void changed();

private:
    struct Placed
    {
        qint64 id = 0;
        QImage image; // at the view's size in device pixels
    };

    QCoro::Task<> place(quint64 generation, Picture picture, QSize pixels);
    QCoro::Task<> blur(quint64 generation, QImage placed, ArtShade shade, QSize pixels);
    QCoro::Task<> drawShade(quint64 generation, ArtShade shade, QSize pixels, qreal ratio);
    void placedReady(const std::optional<Placed> &placed);
    void startBlur();
    QSize pixelSize() const;

    QWidget *m_view;
    QSize m_size;
    qreal m_ratio = 1;
    std::optional<Picture> m_picture;
    ArtShade m_shade;

    std::optional<Placed> m_current;
    std::optional<Placed> m_previous;
    QVariantAnimation m_fade;
    QImage m_material;
    // The shade drawn once at the view's size, for the frames of a cross-fade and every repaint;
    // the gradients themselves are painted only before the first is ready.
    QImage m_shadeImage;
    quint64 m_shadeGeneration = 0;

    quint64 m_placeGeneration = 0;
    quint64 m_blurGeneration = 0;
};
