#pragma once

#include "DesktopActions.h"

#include <QAbstractButton>
#include <QVariantAnimation>

class QMenu;
class WeatherModel;

// The corner mark: the outlined brand icon that opens the main window, brightening and growing
// a little under the pointer, with a menu of the overlay's choices on a right click. Its items
// run at once.
class CornerLogo : public QAbstractButton
{
    Q_OBJECT

public:
    CornerLogo(WeatherModel &model, const DesktopActions &actions, QWidget *parent = nullptr);

    QMenu *menu() const { return m_menu; }
    // 0.8 at rest, 1 under the pointer.
    qreal iconOpacity() const;
    // 1 at rest, 1.06 under the pointer.
    qreal iconScale() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void hoverTo(qreal progress);
    qreal hover() const;

    WeatherModel &m_model;
    QMenu *m_menu;
    QVariantAnimation m_hover;
};
