/*
 * Lists Qt's screens as Screen values (name, logical geometry, device pixel ratio) and sorts them
 * with Qt's primary screen first.
 */
#include "QtScreens.h"

#include <QGuiApplication>
#include <QScreen>

QList<Screen> QtScreens::list() const
{
    QList<Screen> screens;
    const auto qtScreens = QGuiApplication::screens();
    for (QScreen *screen : qtScreens)
        screens.append({screen->name(), screen->geometry(), screen->devicePixelRatio()});
    const QScreen *primary = QGuiApplication::primaryScreen();
    sort(screens, primary ? primary->name() : QString());
    return screens;
}
