#pragma once

#include <QCoroTask>
#include <QObject>
#include <QStringList>

#include <memory>

class MainWindow;
class QTimer;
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
        // Started at login ("--autostart"): no window opens by itself.
        bool atLogin = false;
        // The pelmora-mac: URLs among the arguments, in order.
        QStringList urls;
    };

    static Launch parseArguments(const QStringList &arguments);

    Application(WeatherModel &model, StoredSettings &settings, const Launch &launch, QObject *parent = nullptr);
    ~Application() override;

    // What a later launch hands over through the running instance.
    void listenTo(SingleInstance &instance);
    // A second plain launch: the minimised main window comes back, and the main window opens.
    void reopen();
    void handleUrls(const QStringList &urls);

    WindowActions &actions() const { return *m_actions; }
    MainWindow &mainWindow() const { return *m_window; }
    TrayLabel &tray() const { return *m_tray; }
    UpdateCheck &updates() const { return *m_updates; }

Q_SIGNALS:
    // The launch task is done.
    void launched();

private:
    QCoro::Task<> launchTask();
    void openMainWindow();

    WeatherModel &m_model;
    UpdateCheck *m_updates;
    WindowActions *m_actions;
    std::unique_ptr<MainWindow> m_window;
    TrayLabel *m_tray;
    std::unique_ptr<UrlCommands> m_urls;
    // The first opening of the main window, 0.3 s after start unless started at login.
    QTimer *m_launchOpening;
};
