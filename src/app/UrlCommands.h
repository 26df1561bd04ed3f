#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class WeatherModel;
class WindowActions;

// The pelmora-mac: URLs the desktop hands the application: the URL's host is the command,
// compared exactly, capitals included ("fullscreen", "window", "settings", "next", "off",
// "wallpaper-only"). Any other scheme or host, or none, does nothing.
class UrlCommands
{
public:
    enum class Command { FullScreen, Window, Settings, Next, Off, WallpaperOnly };

    UrlCommands(WeatherModel &model, WindowActions &actions);

    // The host of a pelmora-mac: URL as written; empty for another scheme, no host, or a URL
    // that is not valid, holds a control character or carries user information.
    static QString command(const QString &url);
    // The command the URL names, if it names one.
    static std::optional<Command> parse(const QString &url);

    void handle(const QString &url);
    // Each URL in its own turn of the event loop, in the order given.
    void handleAll(const QStringList &urls);

private:
    WeatherModel &m_model;
    WindowActions &m_actions;
};
