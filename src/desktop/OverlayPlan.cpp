#include "OverlayPlan.h"

#include "model/StoredSettings.h"

#include <optional>

namespace {

// How far the shade reaches beyond the panel's strip.
constexpr int shadeReach = 170;
// The info bar's height above a bottom panel.
constexpr int infoBarHeight = 210;
constexpr int markInset = 18;
constexpr int markSide = 52;

using Edge = ScreenArea::Edge;

// The shade beside the screen's panel. A bottom panel gets one only while the corner mark is
// asked for in place of the info bar, which would otherwise cover it.
std::optional<OverlayPlan::Window> dockShade(const ScreenArea &area, int screen, bool infoBarHidden)
{
    const QRect &fr = area.frame;
    OverlayPlan::Window shade{OverlayPlan::Kind::DockShade, screen, {}, area.panelEdge()};
    switch (shade.edge) {
    case Edge::Left:
        shade.rect = QRect(fr.x(), fr.y(), area.leftStrip() + shadeReach, fr.height());
        return shade;
    case Edge::Right: {
        const int width = area.rightStrip() + shadeReach;
        shade.rect = QRect(fr.x() + fr.width() - width, fr.y(), width, fr.height());
        return shade;
    }
    case Edge::Bottom:
        if (!infoBarHidden)
            return std::nullopt;
        shade.rect = ScreenArea::fromBottom(fr, 0, 0, {fr.width(), area.bottomStrip() + shadeReach});
        return shade;
    case Edge::None:
        break;
    }
    return std::nullopt;
}

} // namespace

OverlayPlan::Settings OverlayPlan::Settings::read(const StoredSettings &stored)
{
    Settings settings;
    settings.wallpaperActive = stored.value(Keys::wallpaperActive);
    // A stored value that does not read as a Bool counts as on, like an absent one.
    settings.dockShade = stored.value(Keys::dockShade);
    settings.infoBarHidden = stored.value(Keys::infoBarHidden);
    settings.wallpaperMode = stored.viewMode() == ViewMode::Wallpaper;
    settings.wallpaperPillHidden = stored.value(Keys::wallpaperPillHidden);
    return settings;
}

OverlayPlan OverlayPlan::make(const QList<Screen> &screens, const Settings &settings)
{
    OverlayPlan plan;
    // Overlays belong over our own wallpaper only, and the live desktop covers the desktop itself.
    if (!settings.wallpaperActive || settings.liveDesktopOn)
        return plan;
    for (int i = 0; i < screens.size(); ++i) {
        const ScreenArea &area = screens[i].area;
        if (settings.dockShade && settings.compositing) {
            if (const auto shade = dockShade(area, i, settings.infoBarHidden))
                plan.windows.append(*shade);
        }
        const int inset = area.bottomStrip();
        if (settings.infoBarHidden || settings.wallpaperMode) {
            if (!settings.wallpaperPillHidden)
                plan.windows.append({Kind::CornerMark, i,
                                     ScreenArea::fromBottom(area.workArea, markInset, markInset, {markSide, markSide}),
                                     Edge::None, inset});
            continue;
        }
        const QRect bar = ScreenArea::fromBottom(area.frame, 0, 0, {area.frame.width(), inset + infoBarHeight});
        plan.windows.append({Kind::InfoBar, i, bar, Edge::None, inset});
    }
    return plan;
}
