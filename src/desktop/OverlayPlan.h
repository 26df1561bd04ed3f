#pragma once

#include "platform/ScreenArea.h"

#include <QList>
#include <QRect>

class StoredSettings;

// The overlay windows the desktop carries while our picture is the wallpaper and the live
// desktop is off, screen by screen: a shade beside the panel, then the info bar along the
// bottom or the corner mark in the lower-left corner. Worked out from the screens, their work
// areas and the settings alone.
struct OverlayPlan
{
    enum class Kind { DockShade, InfoBar, CornerMark };

    struct Screen
    {
        ScreenArea area;
    };

    struct Settings
    {
        bool wallpaperActive = false;
        bool liveDesktopOn = false;
        // Translucent windows show what lies beneath; without it the shade would be a black slab.
        bool compositing = true;
        bool dockShade = true;
        bool infoBarHidden = false;
        bool wallpaperMode = false;
        bool wallpaperPillHidden = false;

        // The stored ones ("wallpaperActive" and the overlay keys); the live desktop and the
        // compositor are the caller's to fill in.
        static Settings read(const StoredSettings &stored);
    };

    struct Window
    {
        Kind kind;
        // The screen's place in the list given.
        int screen = 0;
        QRect rect;
        // The panel's edge, where the shade is darkest; None for the other kinds.
        ScreenArea::Edge edge = ScreenArea::Edge::None;
        // The height a bottom panel takes on the screen, which the info bar keeps its content above.
        int dockInset = 0;

        friend bool operator==(const Window &, const Window &) = default;
    };

    // In the order they are built: each screen's shade before its bar or mark.
    QList<Window> windows;

    static OverlayPlan make(const QList<Screen> &screens, const Settings &settings);
};
