#pragma once

#include <QMetaObject>

#include <functional>
#include <memory>

class QObject;

// What the views and the application shell ask of the desktop layer (the live desktop and the
// overlays over the wallpaper); the model only announces, and the layer follows it.
// The layer installs itself at start; until then, and in programs without it, nothing happens.
class DesktopLayer
{
public:
    virtual ~DesktopLayer() = default;

    // Brings the overlays of every screen in line with the settings.
    virtual void showOverlays() {}
    virtual void hideOverlays() {}
    virtual void stopLiveDesktop() {}

    // What the application shell and the main view ask of the live desktop.
    virtual bool liveDesktopOn() const { return false; }
    virtual void startLiveDesktop() {}
    // Calls `onChange` each time the live desktop turns on or off, until the connection is
    // broken or `receiver` goes.
    virtual QMetaObject::Connection watchLiveDesktop(QObject *receiver, std::function<void()> onChange)
    {
        Q_UNUSED(receiver);
        Q_UNUSED(onChange);
        return {};
    }
    // Brings back the main window that the live desktop hid.
    virtual void restoreMainWindow() {}
    // Leaves the live desktop and shows only the wallpaper with the corner mark.
    virtual void wallpaperOnly() {}

    // The view modes: 0 Complete, 1 Simple, 2 Wallpaper. Each writes "simpleView" and
    // "wallpaperMode" and brings the overlays in line.
    virtual void setViewMode(int) {}
    // The Wallpaper view mode; it also puts the picture on the desktop unless the live desktop is on.
    virtual void enterWallpaperMode() {}

    // The overlays' own choices: the info bar or the corner mark, or nothing but the shade.
    virtual void showInfoBar() {}
    virtual void hideInfoBar() {}
    virtual void hideCornerMark() {}

    static DesktopLayer &current();
    static void install(std::unique_ptr<DesktopLayer> layer);
};
