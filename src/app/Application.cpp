/*
 * Builds the program's controllers and windows in start-up order and connects the window actions
 * to the main window, the Settings window and the update check. The constructor puts two tasks on
 * the first turn of the event loop: the launch coroutine and the handling of URLs given at launch.
 * The launch coroutine starts the model, then either marks the program's wallpaper active or
 * remembers the desktop's own wallpapers, shows the desktop overlays if the wallpaper is active,
 * and emits launched. A single-shot timer opens the main window after 300 ms unless the program
 * was started at login and a tray is present. Later launches reach this object through listenTo.
 */
#include "Application.h"

#include "Autostart.h"
#include "MainWindow.h"
#include "SingleInstance.h"
#include "TrayLabel.h"
#include "UpdateCheck.h"
#include "UrlCommands.h"
#include "WindowActions.h"
#include "menubar/PanelPopup.h"
#include "model/DesktopLayer.h"
#include "model/WeatherModel.h"
#include "pictures/WallpaperFiles.h"
#include "platform/TrayActivation.h"
#include "platform/desktops/DesktopPictures.h"
#include "settings/SettingsWindow.h"
#include "views/Fonts.h"

#include <QAction>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int launchOpeningMilliseconds = 300;

} // namespace

Application::Launch Application::parseArguments(const QStringList &arguments)
{
    Launch launch;
    // mid(1) skips the program path, and any other argument is ignored: {"pelmora", "--autostart",
    // "pelmora-mac:x"} gives atLogin true and urls ["pelmora-mac:x"].
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--autostart"))
            launch.atLogin = true;
        else if (argument.startsWith(QLatin1String("pelmora-mac:")))
            launch.urls.append(argument);
    }
    return launch;
}

Application::Application(WeatherModel &model, StoredSettings &settings, const Launch &launch, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    registerFonts();
    m_updates = new UpdateCheck(this);
    Autostart::registerAtStart(settings);
    // Deferred, so launched is never emitted inside the constructor, before a caller has had the
    // chance to connect to it.
    QTimer::singleShot(0, this, [this] { launchTask(); });

    m_actions = new WindowActions(model, this);
    m_window = std::make_unique<MainWindow>(
        model, settings,
        ContentView::Actions{m_actions->openMainWindow(), m_actions->openSettings(), m_actions->anotherWallpaper(),
                             m_actions->fullScreen()},
        m_actions->checkForUpdates());
    // Before the tray icon shows: the point a tray host sends with a click places the panel.
    TrayActivation::listen();
    m_tray = new TrayLabel(model, *m_actions, this);
    m_panel = std::make_unique<PanelPopup>(
        model, settings,
        PanelActions{m_actions->openMainWindow(), m_actions->openSettings(), m_actions->fullScreen(),
                     m_actions->anotherWallpaper(), m_actions->wallpaperOff(), m_actions->checkForUpdates(),
                     m_actions->quit()});
    connect(m_tray, &TrayLabel::panelRequested, this, [this] { m_panel->toggleFrom(m_tray->icon()); });
    m_urls = std::make_unique<UrlCommands>(model, *m_actions);

    // The window actions are there from the start, so that desktops without a tray reach the
    // main window too.
    connect(m_actions->openMainWindow(), &QAction::triggered, this, &Application::openMainWindow);
    connect(m_actions->openSettings(), &QAction::triggered, this, &Application::openSettings);
    connect(m_actions->checkForUpdates(), &QAction::triggered, m_updates, &UpdateCheck::run);
    connect(m_window.get(), &MainWindow::restoredFromMinimised, m_actions, &WindowActions::leaveLiveDesktop);

    m_launchOpening = new QTimer(this);
    m_launchOpening->setObjectName(QStringLiteral("launchOpening"));
    m_launchOpening->setSingleShot(true);
    m_launchOpening->setInterval(launchOpeningMilliseconds);
    connect(m_launchOpening, &QTimer::timeout, this,
            [this, atLogin = launch.atLogin, trayAvailable = launch.trayAvailable] {
                // trayAvailable is asked when the timer fires, not at start-up, so a tray that
                // appears within the 0.3 s still keeps the window closed.
                if (!atLogin || !trayAvailable())
                    m_actions->openMainWindow()->trigger();
            });
    m_launchOpening->start();

    // On the first turn of the event loop: the program installs the desktop layer, which
    // commands such as "fullscreen" reach, once this object exists.
    QTimer::singleShot(0, this, [this, urls = launch.urls] { handleUrls(urls); });
}

Application::~Application()
{
    // The Settings window is not parented to this object, so it is deleted here if it is still
    // open. Deleting a null pointer does nothing.
    delete m_settingsWindow;
}

void Application::listenTo(SingleInstance &instance)
{
    connect(&instance, &SingleInstance::urlReceived, this, [this](const QString &url) { handleUrls({url}); });
    connect(&instance, &SingleInstance::reopenRequested, this, &Application::reopen);
}

QCoro::Task<> Application::launchTask()
{
    // The object may be destroyed while the coroutine waits, so after each co_await the guard is
    // checked before m_model is touched.
    const QPointer<Application> self(this);
    m_model.start();
    if (co_await WallpaperFiles::ourWallpaperShowing()) {
        if (!self)
            co_return;
        m_model.settings().setValue(Keys::wallpaperActive, true);
    } else {
        try {
            // Reached only when the program's wallpaper is not showing, so the remembered
            // originals are always the desktop's own pictures.
            co_await WallpaperFiles::rememberOriginalWallpapers(m_model.settings().record(Keys::originalWallpapers));
        } catch (const DesktopError &) {
            // Remembered at the first wallpaper set instead.
        }
        if (!self)
            co_return;
    }
    // Holds whether it was just set above or stored by an earlier run.
    if (m_model.settings().value(Keys::wallpaperActive))
        DesktopLayer::current().showOverlays();
    Q_EMIT launched();
}

void Application::openMainWindow()
{
    DesktopLayer::current().restoreMainWindow();
    // Clears only the minimised bit, so a maximised window comes back maximised.
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void Application::openSettings()
{
    // The QPointer goes null once the window is destroyed, so closing it means the next call
    // builds a fresh one.
    if (!m_settingsWindow)
        m_settingsWindow =
            new SettingsWindow(m_model, SettingsServices::program(Autostart::opensAtLogin, Autostart::applyOpenAtLogin));
    m_settingsWindow->bringToFront();
}

void Application::reopen()
{
    m_actions->openMainWindow()->trigger();
}

void Application::handleUrls(const QStringList &urls)
{
    m_urls->handleAll(urls);
}
