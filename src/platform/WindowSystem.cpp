/*
 * Picks the window system's back-end from Qt's platform plugin and pairs a screen's geometry with
 * its work area.
 */
#include "WindowSystem.h"

#include "NullWindowSystem.h"
#include "platform/x11/X11WindowSystem.h"

#include <QGuiApplication>
#include <QScreen>

using namespace Qt::StringLiterals;

std::unique_ptr<WindowSystem> WindowSystem::forThisSession()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == u"xcb"_s)
        return std::make_unique<X11WindowSystem>();
    // Any platform but xcb gets the null back-end, which is told whether it is offscreen.
    return std::make_unique<NullWindowSystem>(platform == u"offscreen"_s);
}

ScreenArea WindowSystem::area(const QScreen &screen) const
{
    return {screen.geometry(), workArea(screen)};
}
