#pragma once

#include <memory>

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

    static DesktopLayer &current();
    static void install(std::unique_ptr<DesktopLayer> layer);
};
