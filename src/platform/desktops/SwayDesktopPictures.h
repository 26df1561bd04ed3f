#pragma once

#include "DesktopPictures.h"

// sway: `swaymsg output <name> bg …` per output. sway does not tell which picture an output
// shows.
class SwayDesktopPictures : public DesktopPictures
{
public:
    bool perScreen() const override { return true; }
    bool readsBack() const override { return false; }
    // One part, "output", that cannot be read.
    QCoro::Task<DesktopState> state(Screen screen) override;
    QCoro::Task<> setPicture(Screen screen, QUrl file) override;
    // The output gets the background that sway's configuration gives it.
    QCoro::Task<> restore(Screen screen, QMap<QString, QJsonObject> parts) override;
    QJsonObject settingsShowing(const QString &part, const QUrl &picture) const override;

    // The background that sway's loaded configuration gives an output (the words after "bg"),
    // the last matching line winning, a line for the output's name over one for "*".
    static std::optional<QString> configuredBackground(const QString &config, const QString &output);
    // sway's name for a screen, from `swaymsg -t get_outputs`: the output of that name, else
    // (under XWayland the X server names outputs its own way) the active output at the same
    // place by position.
    static QString outputName(const Screen &screen, const QList<Screen> &screens, const QByteArray &outputs);

private:
    QCoro::Task<QString> outputFor(Screen screen);
    QCoro::Task<> command(QStringList arguments);
};
