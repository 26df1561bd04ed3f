/*
 * Owns this session's Look window, live desktop and DesktopLink, and passes each DesktopLayer call
 * on to the one that handles it. Live-desktop calls go to LiveDesktop; overlay, view-mode,
 * info-bar and corner-mark calls go to DesktopLink. When layers are not available, the constructor
 * disables the full-screen and wallpaper-only actions and explains why in their tooltips.
 */
#include "SessionDesktopLayer.h"

#include "DesktopLink.h"
#include "FloatingLook.h"
#include "LiveDesktop.h"
#include "platform/Platform.h"
#include "platform/WindowSystem.h"

#include <QAction>

// Members are built in their declared order: `m_geometry`, the Look window, the live desktop, then
// the link. Each one is ready before the next takes it by reference, and they are destroyed in
// reverse.
SessionDesktopLayer::SessionDesktopLayer(WeatherModel &model, const DesktopActions &actions, QWidget &mainWindow)
    : m_look(std::make_unique<FloatingLook>(model, m_geometry))
    , m_live(std::make_unique<LiveDesktop>(model, *m_look, m_geometry, actions, mainWindow))
    , m_link(std::make_unique<DesktopLink>(model, *m_live, *m_look, actions))
{
    // Where layers are available, nothing is disabled.
    if (Platform::windowSystem().layerAvailable())
        return;
    // The buttons of these commands show why they are off.
    const QString reason = QStringLiteral("Not on this desktop: it needs an X11 window manager that supports desktop windows.");
    for (QAction *action : {actions.fullScreen, actions.wallpaperOnly}) {
        // Actions the caller did not provide are skipped.
        if (action) {
            action->setEnabled(false);
            action->setToolTip(reason);
        }
    }
}

SessionDesktopLayer::~SessionDesktopLayer() = default;

void SessionDesktopLayer::showOverlays()
{
    m_link->show();
}

void SessionDesktopLayer::hideOverlays()
{
    m_link->hideAll();
}

void SessionDesktopLayer::stopLiveDesktop()
{
    // Passes false, so the hidden main window comes back.
    m_live->stop(false);
}

bool SessionDesktopLayer::liveDesktopOn() const
{
    return m_live->isOn();
}

QMetaObject::Connection SessionDesktopLayer::watchLiveDesktop(QObject *receiver, std::function<void()> onChange)
{
    // The `isOnChanged` value is dropped; `onChange` runs with no arguments on each change.
    return QObject::connect(m_live.get(), &LiveDesktop::isOnChanged, receiver, [onChange = std::move(onChange)] { onChange(); });
}

void SessionDesktopLayer::startLiveDesktop()
{
    m_live->start();
}

void SessionDesktopLayer::restoreMainWindow()
{
    m_live->restoreMainWindow();
}

void SessionDesktopLayer::wallpaperOnly()
{
    m_link->wallpaperOnly();
}

void SessionDesktopLayer::setViewMode(int mode)
{
    m_link->setViewMode(mode);
}

void SessionDesktopLayer::enterWallpaperMode()
{
    m_link->enterWallpaperMode();
}

void SessionDesktopLayer::showInfoBar()
{
    m_link->showInfoBar();
}

void SessionDesktopLayer::hideInfoBar()
{
    m_link->hideInfoBar();
}

void SessionDesktopLayer::hideCornerMark()
{
    m_link->hideCornerMark();
}
