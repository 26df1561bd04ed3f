#pragma once

#include "DesktopActions.h"
#include "DesktopGeometry.h"
#include "model/DesktopLayer.h"

#include <memory>

class DesktopLink;
class FloatingLook;
class LiveDesktop;
class QWidget;
class WeatherModel;

// The desktop layer of this session, as the model and the views reach it: the live desktop, the
// overlays over the wallpaper and the floating Look window. Where the window system cannot carry
// it (no X11 window manager with desktop windows) it shows nothing, and the commands that would
// put it on screen are disabled.
class SessionDesktopLayer : public DesktopLayer
{
public:
    // `mainWindow` is the one the live desktop hides while it is on.
    SessionDesktopLayer(WeatherModel &model, const DesktopActions &actions, QWidget &mainWindow);
    ~SessionDesktopLayer() override;

    LiveDesktop &live() const { return *m_live; }
    DesktopLink &link() const { return *m_link; }
    FloatingLook &look() const { return *m_look; }
    DesktopGeometry &geometry() { return m_geometry; }

    void showOverlays() override;
    void hideOverlays() override;
    void stopLiveDesktop() override;
    bool liveDesktopOn() const override;
    QMetaObject::Connection watchLiveDesktop(QObject *receiver, std::function<void()> onChange) override;
    void startLiveDesktop() override;
    void restoreMainWindow() override;
    void wallpaperOnly() override;
    void setViewMode(int mode) override;
    void enterWallpaperMode() override;
    void showInfoBar() override;
    void hideInfoBar() override;
    void hideCornerMark() override;

private:
    DesktopGeometry m_geometry;
    std::unique_ptr<FloatingLook> m_look;
    std::unique_ptr<LiveDesktop> m_live;
    std::unique_ptr<DesktopLink> m_link;
};
