#pragma once

#include "DesktopActions.h"
#include "OverlayPlan.h"

#include <QList>
#include <QObject>
#include <QPointer>

class FloatingLook;
class LayerWindow;
class LiveDesktop;
class WeatherModel;

// The overlays over our wallpaper while the live desktop is off: on each screen a shade beside
// the panel, and the info bar along the bottom or the corner mark in the lower-left corner. Every
// change rebuilds them all from the screens present and the settings. It also holds the overlay
// actions and the view modes, which write their settings first and then bring the overlays in line.
// It follows the live desktop: the overlays go when it starts and come back when it stops.
class DesktopLink : public QObject
{
    Q_OBJECT

public:
    DesktopLink(WeatherModel &model, LiveDesktop &live, FloatingLook &look, const DesktopActions &actions,
                QObject *parent = nullptr);
    ~DesktopLink() override;

    // Throws every overlay away and builds them again; builds nothing while the live desktop is
    // on, while our picture is not the wallpaper, or where the window system cannot carry them.
    void show();
    // Throws every overlay and the floating Look window away.
    void hideAll();

    void showInfoBar();
    void hideInfoBar();
    void hideCornerMark();

    // 0 Complete, 1 Simple, 2 Wallpaper.
    void setViewMode(int mode);
    // The Wallpaper mode: the picture on the desktop with the corner mark, or, while the live
    // desktop is on, only its views in the Wallpaper look.
    void enterWallpaperMode();
    // Leaves the live desktop and shows only the wallpaper with the corner mark.
    void wallpaperOnly();

    // The overlay windows, in the order they were built.
    QList<LayerWindow *> windows() const;

Q_SIGNALS:
    // show() ran, whatever it built.
    void shown();

private:
    LayerWindow *build(const OverlayPlan::Window &planned);

    WeatherModel &m_model;
    LiveDesktop &m_live;
    FloatingLook &m_look;
    DesktopActions m_actions;
    QList<QPointer<LayerWindow>> m_windows;
};
