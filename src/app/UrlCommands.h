#pragma once

#include <QString>
#include <QStringList>

class WeatherModel;
class WindowActions;

// The pelmora-mac: URLs the desktop hands the application: the URL's host is the command,
// compared exactly, capitals included ("fullscreen", "window", "settings", "next", "off",
// "wallpaper-only"). Any other scheme or host, or none, does nothing. The URLs are read as
// written, since QUrl lowers the case of scheme and host.
class UrlCommands
{
public:
    UrlCommands(WeatherModel &model, WindowActions &actions);

    // The host of a pelmora-mac: URL as written; empty for another scheme or no host.
    static QString command(const QString &url);

    void handle(const QString &url);
    // Each URL in its own turn of the event loop, in the order given.
    void handleAll(const QStringList &urls);

private:
    WeatherModel &m_model;
    WindowActions &m_actions;
};
