/*
 * Keeps the desktop layer's overlay windows in line with settings, screens, compositing and the
 * live desktop. show() asks OverlayPlan for a list of windows. It reuses an existing window whose
 * key matches, builds the rest, and restacks so the final order follows the plan. Model signals,
 * live-desktop changes and compositing changes call show() or hideAll(). Each settings method
 * writes StoredSettings first and then calls show(), so the plan reads the new values.
 */
#include "DesktopLink.h"

#include "CornerLogo.h"
#include "DockShade.h"
#include "FloatingLook.h"
#include "InfoBar.h"
#include "LayerScreens.h"
#include "LayerWindow.h"
#include "LiveDesktop.h"
#include "WallpaperGround.h"
#include "model/WeatherModel.h"
#include "platform/Platform.h"

DesktopLink::DesktopLink(WeatherModel &model, LiveDesktop &live, FloatingLook &look, const DesktopActions &actions,
                         QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_live(live)
    , m_look(look)
    , m_actions(actions)
{
    connect(&model, &WeatherModel::wallpaperSet, this, &DesktopLink::show);
    connect(&model, &WeatherModel::wallpaperTurnedOff, this, [this] {
        m_live.stop(false);
        hideAll();
    });
    // Turning the live desktop on hides the overlays; turning it off brings them back.
    connect(&live, &LiveDesktop::isOnChanged, this, [this](bool on) {
        if (on)
            hideAll();
        else
            show();
    });
    // Translucent or not is settled when a window is made.
    Platform::windowSystem().watchCompositing(this, [this] {
        // Only overlays already on screen are rebuilt; a compositing change brings back none that
        // are hidden.
        if (!m_windows.isEmpty())
            show();
    });
}

DesktopLink::~DesktopLink() = default;

void DesktopLink::show()
{
    WindowSystem &windows = Platform::windowSystem();
    // Without a layer the overlays are removed. shown() is emitted on this path as well as the
    // normal one.
    if (!windows.layerAvailable()) {
        hideAll();
        Q_EMIT shown();
        return;
    }
    OverlayPlan::Settings settings = OverlayPlan::Settings::read(m_model.settings());
    // The live-desktop and compositing fields come from the current state, overriding what was
    // read from the stored settings.
    settings.liveDesktopOn = m_live.isOn();
    settings.compositing = windows.compositing();
    const QList<OverlayPlan::Screen> screens = LayerScreens::current();
    const OverlayPlan plan = OverlayPlan::make(screens, settings);
    LayerWindows<Built> next;
    // Once a window is built, those after it are raised again, so that the stacking stays the plan's.
    bool restack = false;
    for (const OverlayPlan::Window &planned : plan.windows) {
        // The key pairs the planned window with the current compositing state.
        const Built built{planned, settings.compositing};
        // take() removes a matching window from m_windows. After the loop, only old windows the
        // plan no longer contains remain there.
        LayerWindow *window = m_windows.take(built);
        const bool kept = window;
        if (!kept)
            window = build(planned);
        // Where nothing blends it with the desktop, it paints our picture beneath itself: the
        // newest set's.
        if (!window->translucent())
            WallpaperGround::lay(*window, screens[planned.screen].area.frame);
        next.add(built, window);
        if (!kept) {
            // For a plan A, B, C where A and C are kept and B is new, B is presented and C is then
            // raised again so it stays above B.
            window->present();
            restack = true;
        } else if (restack) {
            windows.raise(window->winId());
        }
    }
    // The floating Look window stands over a bar that may go.
    if (!m_windows.isEmpty())
        m_look.close();
    // next replaces the old set, leftover windows included.
    m_windows = std::move(next);
    Q_EMIT shown();
}

LayerWindow *DesktopLink::build(const OverlayPlan::Window &planned)
{
    LayerWindow *window = nullptr;
    switch (planned.kind) {
    case OverlayPlan::Kind::DockShade:
        // The dock shade lets every click pass through to the desktop.
        window = new LayerWindow(WindowSystem::Kind::Overlay, LayerWindow::Clicks::PassThrough, planned.rect,
                                 new DockShade(planned.edge));
        window->setObjectName(QStringLiteral("dockShadeWindow"));
        break;
    case OverlayPlan::Kind::InfoBar: {
        auto *bar = new InfoBar(planned.dockInset, m_model, m_look, m_actions);
        window = new LayerWindow(WindowSystem::Kind::Overlay, LayerWindow::Clicks::Taken, planned.rect, bar);
        // The desktop's icons under the rest of the bar stay within reach.
        window->takeClicksOn(bar->controls());
        window->setObjectName(QStringLiteral("infoBarWindow"));
        break;
    }
    case OverlayPlan::Kind::CornerMark:
        window = new LayerWindow(WindowSystem::Kind::Overlay, LayerWindow::Clicks::Taken, planned.rect,
                                 new CornerLogo(m_model, m_actions));
        window->setObjectName(QStringLiteral("cornerMarkWindow"));
        break;
    }
    return window;
}

void DesktopLink::hideAll()
{
    m_look.close();
    m_windows.throwAwayAll();
}

QList<LayerWindow *> DesktopLink::windows() const
{
    return m_windows.windows();
}

void DesktopLink::showInfoBar()
{
    StoredSettings &settings = m_model.settings();
    // Both flags are cleared, so the corner mark comes back along with the bar.
    settings.setValue(Keys::infoBarHidden, false);
    settings.setValue(Keys::wallpaperPillHidden, false);
    show();
}

void DesktopLink::hideInfoBar()
{
    m_model.settings().setValue(Keys::infoBarHidden, true);
    show();
}

void DesktopLink::hideCornerMark()
{
    m_model.settings().setValue(Keys::wallpaperPillHidden, true);
    show();
}

void DesktopLink::setViewMode(int mode)
{
    // Mode 2 enters wallpaper mode, mode 1 selects Simple, and any other value selects Complete.
    if (mode == 2) {
        enterWallpaperMode();
        return;
    }
    StoredSettings &settings = m_model.settings();
    settings.setViewMode(mode == 1 ? ViewMode::Simple : ViewMode::Complete);
    // A hidden bar is shown again while the wallpaper is active. Otherwise only its flag is
    // cleared, ready for the next show().
    if (settings.value(Keys::infoBarHidden)) {
        if (settings.value(Keys::wallpaperActive))
            showInfoBar();
        else
            settings.setValue(Keys::infoBarHidden, false);
    } else if (settings.value(Keys::wallpaperActive) && !m_live.isOn()) {
        // The overlays are rebuilt so the new view mode applies, but not while the live desktop
        // covers them.
        show();
    }
}

void DesktopLink::enterWallpaperMode()
{
    StoredSettings &settings = m_model.settings();
    // While the live desktop is on, only the view mode changes. The wallpaper and the hidden flags
    // stay untouched.
    if (m_live.isOn()) {
        // The live desktop stays; only its views change.
        settings.setViewMode(ViewMode::Wallpaper);
        return;
    }
    // While the picture is not on the desktop yet, the overlays come once it is.
    m_model.setWallpaper();
    settings.setViewMode(ViewMode::Wallpaper);
    settings.setValue(Keys::wallpaperPillHidden, false);
    // In wallpaper mode the corner mark is shown and the info bar is hidden.
    settings.setValue(Keys::infoBarHidden, true);
    show();
}

void DesktopLink::wallpaperOnly()
{
    // The live desktop is stopped first, so enterWallpaperMode checks m_live.isOn() only after the
    // stop.
    m_live.stop(true);
    m_live.hideMainWindow();
    enterWallpaperMode();
}
