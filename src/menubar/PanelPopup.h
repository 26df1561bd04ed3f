#pragma once

#include "PanelActions.h"

#include <QPoint>
#include <QRect>
#include <QWidget>

class MenuPanel;
class QSystemTrayIcon;
class StoredSettings;
class WeatherModel;

// The window of the tray panel. It opens at the tray icon and goes away on a click anywhere else:
// where the window system lets a popup hold the pointer (X11) it is a popup; elsewhere a frameless
// tool window that closes when the application loses activation. It stays open while other
// windows of the application come and go (the desktop's overlays after a wallpaper set). Closing
// only hides it; the panel is built afresh at each opening.
class PanelPopup : public QWidget
{
    Q_OBJECT

public:
    PanelPopup(WeatherModel &model, StoredSettings &settings, const PanelActions &actions);

    MenuPanel *panel() const { return m_panel; }

    // Opens at the icon's rectangle; where the tray gives none, at the point the tray host sent
    // with the click, else where the pointer is.
    void openFrom(const QSystemTrayIcon &icon);
    // A second click on the icon closes the panel it opened.
    void toggleFrom(const QSystemTrayIcon &icon);
    // Opens at `iconGeometry` when it is valid, else at `point`.
    void openAt(const QRect &iconGeometry, QPoint point);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    MenuPanel *m_panel;
    QRect m_iconGeometry;
    QPoint m_point;
    // A press or key of the user's is being handled: a close now is the user's.
    bool m_userInput = false;
};
