#pragma once

#include "DesktopActions.h"
#include "LayerWindows.h"
#include "OverlayPlan.h"

#include <QList>
#include <QObject>

class FloatingLook;
class LayerWindow;
class LiveDesktop;
class WeatherModel;

// The overlays over our wallpaper while the live desktop is off: on each screen a shade beside
// the panel, and the info bar along the bottom or the corner mark in the lower-left corner. Every
// change plans them again from the screens present and the settings; a window whose plan stayed
// stays, and only what the plan changed is built again. It also holds the overlay
// actions and the view modes, which write their settings first and then bring the overlays in line.
// It follows the live desktop: the overlays go when it starts and come back when it stops.
class DesktopLink : public QObject
{
    Q_OBJECT

public:
    DesktopLink(WeatherModel &model, LiveDesktop &live, FloatingLook &look, const DesktopActions &actions,
                QObject *parent = nullptr);
    ~DesktopLink() override;

    // Brings the overlays in line with their plan: keeps the windows planned as they are (their
    // views follow the model; a window painting the wallpaper beneath itself reads the newest set
    // again), throws away those no longer planned and builds the new ones. Shows nothing while
    // the live desktop is on, while our picture is not the wallpaper, or where the window system
    // cannot carry them.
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
    // What a window was built from: its place in the plan, and whether a compositor blends it.
    struct Built
    {
        OverlayPlan::Window planned;
        bool translucent = true;

        friend bool operator==(const Built &, const Built &) = default;
    };

    LayerWindow *build(const OverlayPlan::Window &planned);

    WeatherModel &m_model;
    LiveDesktop &m_live;
    FloatingLook &m_look;
    DesktopActions m_actions;
    LayerWindows<Built> m_windows;
};
