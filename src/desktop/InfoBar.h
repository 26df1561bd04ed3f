#pragma once

#include "DesktopActions.h"

#include <QList>
#include <QWidget>

#include <optional>

class BrandButton;
class FloatingLook;
class LineLabel;
class QGraphicsOpacityEffect;
class WeatherModel;

// The bar along the bottom of a screen over our wallpaper: under a dark gradient, the picture's
// brand button, title and credit, the weather line, and the wallpaper menu, the Look button,
// the wave button and the "×" that hides the bar. Its content is drawn at the layer's opacity
// ("layerOpacity"); the gradient stays whole. `dockInset` is the height of a bottom panel, which
// the content stays above.
class InfoBar : public QWidget
{
    Q_OBJECT

public:
    InfoBar(int dockInset, WeatherModel &model, FloatingLook &look, const DesktopActions &actions,
            QWidget *parent = nullptr);

    // What takes clicks; the rest of the bar lets them through to the desktop.
    QList<QWidget *> controls() const;
    // The content's margin above the bar's lower edge.
    int bottomPadding() const;
    // The top of the bar's brand icon on the desktop, which the floating Look window opened from
    // this bar stands above; none while the icon is not shown.
    std::optional<int> iconTop() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void sync();

    WeatherModel &m_model;
    int m_dockInset;
    QWidget *m_content;
    QGraphicsOpacityEffect *m_opacity;
    QWidget *m_pictureRow;
    BrandButton *m_open;
    LineLabel *m_title;
    LineLabel *m_credit;
    QList<QWidget *> m_controls;
};
