/*
 * Creates the application's named actions, each owned by this object. It connects only those whose
 * work lives in the model, the desktop layer or the application's quit. Opening windows and
 * checking for updates are left unconnected here. leaveLiveDesktop ends by triggering the
 * open-main-window action, so whatever has been connected to that action runs too.
 */
#include "WindowActions.h"

#include "model/DesktopLayer.h"
#include "model/WeatherModel.h"

#include <QAction>
#include <QCoreApplication>

#include <limits>

WindowActions::WindowActions(WeatherModel &model, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_openMainWindow(action("openMainWindow", QStringLiteral("Open Pelmora")))
    , m_openSettings(action("openSettings", QStringLiteral("Settings…")))
    , m_fullScreen(action("fullScreen", QStringLiteral("Go full screen")))
    , m_anotherWallpaper(action("anotherWallpaper", QStringLiteral("Another wallpaper")))
    , m_wallpaperOff(action("wallpaperOff", QStringLiteral("Turn off Pelmora wallpaper")))
    , m_wallpaperOnly(action("wallpaperOnly", QStringLiteral("Wallpaper only")))
    , m_checkForUpdates(action("checkForUpdates", QStringLiteral("Check for Updates…")))
    , m_quit(action("quit", QStringLiteral("Quit Pelmora")))
{
    // The desktop layer is looked up when the action fires, not when the connection is made.
    connect(m_fullScreen, &QAction::triggered, this, [] { DesktopLayer::current().startLiveDesktop(); });
    connect(m_anotherWallpaper, &QAction::triggered, this, [this] {
        // Past the largest offset the browse starts again from the picture of the day.
        StoredSettings &settings = m_model.settings();
        const int offset = settings.value(Keys::paintingOffset);
        // For example, an offset of 4 becomes 5, while an offset of INT_MAX becomes 0 instead of
        // overflowing. The new offset is stored before the picture is refreshed.
        settings.setValue(Keys::paintingOffset, offset < std::numeric_limits<int>::max() ? offset + 1 : 0);
        m_model.refreshPicture();
    });
    connect(m_wallpaperOff, &QAction::triggered, this, [this] { m_model.turnWallpaperOff(); });
    connect(m_wallpaperOnly, &QAction::triggered, this, [] { DesktopLayer::current().wallpaperOnly(); });
    connect(m_quit, &QAction::triggered, this, [] { QCoreApplication::quit(); });
}

QAction *WindowActions::action(const char *name, const QString &text)
{
    // Parented to this object, so the action is deleted along with it. The object name lets the
    // action be found with findChild.
    auto *created = new QAction(text, this);
    created->setObjectName(QString::fromLatin1(name));
    return created;
}

void WindowActions::leaveLiveDesktop()
{
    DesktopLayer &layer = DesktopLayer::current();
    // Nothing happens when the live desktop is off; the URL window command does not stop in that
    // case.
    if (!layer.liveDesktopOn())
        return;
    // The picture becomes the wallpaper while the live desktop is still on, and only then does the
    // live desktop stop.
    m_model.setWallpaper();
    layer.stopLiveDesktop();
    m_openMainWindow->trigger();
}
