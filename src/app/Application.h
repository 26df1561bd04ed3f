#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

class MainWindow;
class PanelPopup;
class QTimer;
class SettingsWindow;
class SingleInstance;
class StoredSettings;
class TrayLabel;
class UpdateCheck;
class UrlCommands;
class WeatherModel;
class WindowActions;

// The application: the one place that creates the controllers and the windows, in the order of
// start-up, and ties them to the system (the tray, the URLs handed over by later launches, the
// login item, the update check).
class Application : public QObject
{
    Q_OBJECT

public:
    struct Launch
    {
        // Started at login ("--autostart"): no window opens by itself, unless the session has no
        // tray, which would leave nothing of Pelmora to reach.
        bool atLogin = false;
        // The pelmora-mac: URLs among the arguments, in order.
        QStringList urls;
        // Whether the session shows tray icons; asked when the window would open.
        std::function<bool()> trayAvailable = &QSystemTrayIcon::isSystemTrayAvailable;
    };

    static Launch parseArguments(const QStringList &arguments);

    Application(WeatherModel &model, StoredSettings &settings, const Launch &launch, QObject *parent = nullptr);
    ~Application() override;

    // What a later launch hands over through the running instance.
    void listenTo(SingleInstance &instance);
    // A second plain launch: the main window opens.
    void reopen();
    void handleUrls(const QStringList &urls);

    WindowActions &actions() const { return *m_actions; }
    MainWindow &mainWindow() const { return *m_window; }
    TrayLabel &tray() const { return *m_tray; }
    PanelPopup &panel() const { return *m_panel; }
    UpdateCheck &updates() const { return *m_updates; }

Q_SIGNALS:
    // The launch task is done.
    void launched();

private:
    QCoro::Task<> launchTask();
    // Shows the main window, minimised or hidden by the live desktop as it may be, at the front.
    void openMainWindow();
    // Opens the Settings window, or brings the one open to the front.
    void openSettings();

    WeatherModel &m_model;
    UpdateCheck *m_updates;
    WindowActions *m_actions;
    std::unique_ptr<MainWindow> m_window;
    TrayLabel *m_tray;
    std::unique_ptr<PanelPopup> m_panel;
    std::unique_ptr<UrlCommands> m_urls;
    // The first opening of the main window, 0.3 s after start, unless started at login where
    // the tray leads to it.
    QTimer *m_launchOpening;
    // Gone when the user closes it.
    QPointer<SettingsWindow> m_settingsWindow;
};
