#pragma once

#include "DesktopPictures.h"

#include <QColor>

// A plain X11 session: the root window's picture through `feh` (which remembers its command line
// in ~/.fehbg) or, without feh, `xwallpaper` (which remembers nothing).
class X11DesktopPictures : public DesktopPictures
{
public:
    enum class Tool { Feh, Xwallpaper };

    // feh when it is installed, else xwallpaper.
    X11DesktopPictures();
    explicit X11DesktopPictures(Tool tool);

    bool perScreen() const override { return true; }
    bool readsBack() const override { return m_tool == Tool::Feh; }
    // feh: one part, "feh", holding feh's own command line as ~/.fehbg has it ("arguments", null
    // without one, and then the root's plain colour, "rootColour", when it shows one) and showing
    // the file of the screen's monitor; read afresh each time, so that a picture the user sets by
    // hand is seen. xwallpaper: one part, "output", that cannot be read.
    QCoro::Task<DesktopState> state(Screen screen) override;
    QCoro::Task<QList<std::optional<DesktopState>>> states(QList<Screen> screens) override;
    // One run of the tool for all the screens: feh draws every monitor each time it runs.
    QCoro::Task<> setPictures(QList<ScreenFile> files) override;
    // feh: each screen's monitor gets the file its saved command line gives it, under that command
    // line's options, in one run; once every monitor shows what it gives, the command line runs as
    // it stands. A monitor left with no file shows another's; with none at all the root goes back
    // to its plain colour. xwallpaper: the screens' outputs turn black.
    QCoro::Task<> restoreScreens(QList<ScreenParts> screens) override;
    QJsonObject settingsShowing(const QString &part, const QUrl &picture) const override;

    // The arguments of the feh command line in a ~/.fehbg script; nothing when it has none.
    static std::optional<QStringList> fehbgArguments(const QString &script);
    // The file a feh command line shows on each of `monitors` monitors: feh gives its files out in
    // turn and starts again at the first; without Xinerama the first one covers them all.
    static QStringList filesPerMonitor(const QStringList &arguments, qsizetype monitors);
    // The monitor names in `xrandr --listmonitors` output, in the X server's order (the order
    // in which feh gives out its files).
    static QStringList listedMonitors(const QString &output);
    // The connected outputs in `xrandr --query` output: the names xwallpaper knows.
    static QStringList connectedOutputs(const QString &output);

private:
    // What feh shows now: its command line and each monitor's file ("" for none).
    struct FehView
    {
        std::optional<QStringList> arguments;
        QStringList monitors;
        QStringList files;
    };

    QCoro::Task<QStringList> monitorOrder();
    QCoro::Task<FehView> readFeh();
    static DesktopState fehState(const FehView &view, const Screen &screen, const std::optional<QColor> &rootColour);
    // Shows the files, one per monitor in monitor order, with feh's options; a monitor without a
    // file that is there shows another's. Without any, the root shows the colour (or the X
    // server's own background) and ~/.fehbg goes.
    QCoro::Task<> showWithFeh(QStringList options, QStringList files, std::optional<QColor> rootColour);
    // Runs xwallpaper with these arguments for each screen's output, once RandR has shown that
    // there is one.
    QCoro::Task<> xwallpaper(QList<std::pair<Screen, QStringList>> outputs);
    QCoro::Task<> run(QString program, QStringList arguments);

    Tool m_tool;
};
