#pragma once

#include "DesktopPictures.h"
#include "platform/Programs.h"

// sway: `swaymsg output <name> bg …`, all outputs in one message. sway does not tell which
// picture an output shows.
class SwayDesktopPictures : public DesktopPictures
{
public:
    // `socket`: sway's command socket, when swaymsg is not to find it itself.
    explicit SwayDesktopPictures(QString socket = {});

    bool perScreen() const override { return true; }
    bool readsBack() const override { return false; }
    // One part, "output", that cannot be read.
    QCoro::Task<DesktopState> state(Screen screen) override;
    QCoro::Task<> setPictures(QList<ScreenFile> files) override;
    // Each output gets the background that sway's configuration gives it.
    QCoro::Task<> restoreScreens(QList<ScreenParts> screens) override;
    QJsonObject settingsShowing(const QString &part, const QUrl &picture) const override;

    // The background that sway's loaded configuration gives an output (the words after "bg" or
    // "background", wherever they stand on an `output` line or in an `output` block, as they are
    // written there), the last matching line winning, a line for the output's name over one for
    // "*".
    static std::optional<QString> configuredBackground(const QString &config, const QString &output);
    // sway's name for a screen, from `swaymsg -t get_outputs`: the output of that name, else
    // (under XWayland the X server names outputs its own way) the active output at the same
    // place by position. An output whose rectangle is empty or does not fit the screen
    // coordinates is left out.
    static QString outputName(const Screen &screen, const QList<Screen> &screens, const QByteArray &outputs);

private:
    // sway's names for the screens, in their order.
    QCoro::Task<QStringList> outputsFor(QList<Screen> screens);
    QCoro::Task<ProgramResult> swaymsg(QStringList arguments);
    QCoro::Task<> command(QStringList arguments);

    QString m_socket;
};
