#pragma once

#include <QMetaObject>

#include <functional>
#include <memory>

class QObject;

// What the model asks of the desktop layer (the live desktop and the overlays over the wallpaper).
// The layer installs itself at start; until then, and in programs without it, nothing happens.
class DesktopLayer
{
public:
    virtual ~DesktopLayer() = default;

    // Rebuilds the overlays of every screen after the wallpaper changed.
    virtual void showOverlays() {}
    virtual void hideOverlays() {}
    virtual void stopLiveDesktop() {}

    // The view modes: 0 Complete, 1 Simple, 2 Wallpaper. Each writes "simpleView" and
    // "wallpaperMode" and brings the overlays in line.
    virtual void setViewMode(int) {}
    // The Wallpaper view mode; it also puts the picture on the desktop unless the live desktop is on.
    virtual void enterWallpaperMode() {}

    // Whether the live desktop is on.
    virtual bool liveDesktopOn() const { return false; }
    // Calls `onChange` each time the live desktop turns on or off, until the connection is
    // broken or `receiver` goes.
    virtual QMetaObject::Connection watchLiveDesktop(QObject *receiver, std::function<void()> onChange)
    {
        Q_UNUSED(receiver);
        Q_UNUSED(onChange);
        return {};
    }

    static DesktopLayer &current();
    static void install(std::unique_ptr<DesktopLayer> layer);
};
