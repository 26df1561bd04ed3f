#include "Application.h"
#include "MainWindow.h"
#include "SingleInstance.h"
#include "WindowActions.h"
#include "desktop/SessionDesktopLayer.h"
#include "model/StoredSettings.h"
#include "model/WeatherModel.h"
#include "pictures/ImageCache.h"
#include "platform/TerminationSignals.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv)
{
    // The desktop layer needs X11: under Wayland the program runs through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelmora"));
    QApplication::setApplicationVersion(QStringLiteral(PELMORA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("pelmora"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/pelmora.svg")));
    // Closing the window leaves Pelmora in the tray, keeping the wallpaper up to date.
    QApplication::setQuitOnLastWindowClosed(false);
    // Before any reader runs: radar tiles are decoded before the first picture may be.
    limitImageReaders();

    const Application::Launch launch = Application::parseArguments(QApplication::arguments());
    SingleInstance instance;
    if (const std::optional<int> handedOver = instance.start(launch.urls))
        return *handedOver;

    // Ended by a signal, it quits as by its Quit, saving what is left to save.
    const TerminationSignals terminationSignals;
    Application application(WeatherModel::shared(), StoredSettings::shared(), launch);
    // Before the launch task, which shows the overlays, and the URLs of the arguments run.
    const WindowActions &actions = application.actions();
    DesktopLayer::install(std::make_unique<SessionDesktopLayer>(
        WeatherModel::shared(),
        DesktopActions{actions.openMainWindow(), actions.openSettings(), actions.anotherWallpaper(),
                       actions.fullScreen(), actions.wallpaperOnly(), actions.wallpaperOff()},
        application.mainWindow()));
    application.listenTo(instance);
    const int status = QApplication::exec();
    // Its windows go before the application object does.
    DesktopLayer::install(nullptr);
    return status;
}
