#pragma once

#include "DesktopActions.h"

#include <QAbstractButton>

class QAction;
class QMenu;
class StoredSettings;
class WeatherModel;

// The "Wallpaper" capsule of the info bar and of the live desktop's button bar, which opens the
// menu of the wallpaper: Settings, the main window, the view mode, "Wallpaper only", hiding the
// info bar (not on the live desktop, `fullScreen`) and turning the wallpaper off. Items that open
// windows or rebuild the desktop run once the menu has closed, on the next turn of the event
// loop; hiding the bar and turning the wallpaper off run at once.
class WallpaperMenu : public QAbstractButton
{
    Q_OBJECT

public:
    WallpaperMenu(bool fullScreen, WeatherModel &model, StoredSettings &settings, const DesktopActions &actions,
                  QWidget *parent = nullptr);

    QMenu *menu() const { return m_menu; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void popUp();
    void sync();

    WeatherModel &m_model;
    StoredSettings &m_settings;
    QMenu *m_menu;
    QAction *m_complete;
    QAction *m_simple;
    bool m_hover = false;
};
