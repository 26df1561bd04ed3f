#pragma once

#include "DesktopActions.h"

#include <QList>
#include <QWidget>

class BrandButton;
class FloatingLook;
class LineLabel;
class QGraphicsOpacityEffect;
class WeatherModel;
struct DesktopGeometry;

// The bar along the bottom of a screen over our wallpaper: under a dark gradient, the picture's
// brand button, title and credit, the weather line, and the wallpaper menu, the Look button,
// the wave button and the "×" that hides the bar. Its content is drawn at the layer's opacity
// ("layerOpacity"); the gradient stays whole. `dockInset` is the height of a bottom panel, which
// the content stays above.
class InfoBar : public QWidget
{
    Q_OBJECT

public:
    InfoBar(int dockInset, WeatherModel &model, FloatingLook &look, DesktopGeometry &geometry,
            const DesktopActions &actions, QWidget *parent = nullptr);

    // What takes clicks; the rest of the bar lets them through to the desktop.
    QList<QWidget *> controls() const;
    // The content's margin above the bar's lower edge.
    int bottomPadding() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void sync();
    void iconMoved(const QRect &frame);

    WeatherModel &m_model;
    DesktopGeometry &m_geometry;
    int m_dockInset;
    QWidget *m_content;
    QGraphicsOpacityEffect *m_opacity;
    QWidget *m_pictureRow;
    BrandButton *m_open;
    LineLabel *m_title;
    LineLabel *m_credit;
    QList<QWidget *> m_controls;
};
