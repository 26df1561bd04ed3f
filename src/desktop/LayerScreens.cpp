/*
 * Lists every screen Qt knows, in its order, pairing each with the area the window system reports
 * for it.
 */
#include "LayerScreens.h"

#include "platform/Platform.h"
#include "platform/WindowSystem.h"

#include <QGuiApplication>
#include <QScreen>

namespace LayerScreens {

QList<OverlayPlan::Screen> current()
{
    const WindowSystem &windows = Platform::windowSystem();
    QList<OverlayPlan::Screen> screens;
    const auto all = QGuiApplication::screens();
    for (const QScreen *screen : all)
        screens.append(OverlayPlan::Screen{windows.area(*screen)});
    return screens;
}

} // namespace LayerScreens
