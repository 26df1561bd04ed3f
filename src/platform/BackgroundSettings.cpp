/*
 * Finds the desktop's own background settings for this session and starts them. commandFor maps
 * each desktop kind to a program with arguments or, for Plasma, a shell script. forThisSession
 * keeps the command only when it can run. open runs whichever form the command holds.
 */
#include "BackgroundSettings.h"

#include "Programs.h"
#include "desktops/DesktopSession.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace BackgroundSettings {

namespace {

const QString plasmaShell = u"org.kde.plasmashell"_s;

} // namespace

std::optional<Command> commandFor(DesktopPictures::Desktop desktop)
{
    using Desktop = DesktopPictures::Desktop;
    switch (desktop) {
    case Desktop::Gnome:
        return Command{u"gnome-control-center"_s, {u"background"_s}, {}};
    case Desktop::Cinnamon:
        return Command{u"cinnamon-settings"_s, {u"backgrounds"_s}, {}};
    case Desktop::Mate:
        return Command{u"mate-appearance-properties"_s, {u"--show-page=background"_s}, {}};
    case Desktop::Xfce:
        return Command{u"xfdesktop-settings"_s, {}, {}};
    case Desktop::Plasma:
        // Plasma 5 has no settings module for the wallpaper: it is a page of the desktop's own
        // settings dialog, the one its context menu opens, on the first screen.
        return Command{{}, {}, u"var d = desktopForScreen(0) || desktops()[0];\nif (d) d.showConfigurationInterface();\n"_s};
    // These desktops get no command, so forThisSession gives nothing for them.
    case Desktop::Sway:
    case Desktop::X11:
        break;
    }
    return std::nullopt;
}

std::optional<Command> forThisSession()
{
    const DesktopSession session = DesktopSession::ofThisProcess();
    std::optional<Command> command = commandFor(DesktopPictures::desktopFor(session));
    if (!command)
        return std::nullopt;
    // An empty program marks the Plasma script, whose runner is the org.kde.plasmashell name on
    // the session bus rather than an installed program.
    const bool available = command->program.isEmpty() ? session.busNames.contains(plasmaShell)
                                                      : Programs::available(command->program);
    return available ? command : std::nullopt;
}

void open(const Command &command)
{
    if (!command.program.isEmpty()) {
        QProcess::startDetached(command.program, command.arguments);
        return;
    }
    // The script goes to the shell's evaluateScript method; send does not wait for a reply.
    QDBusMessage call = QDBusMessage::createMethodCall(plasmaShell, u"/PlasmaShell"_s, u"org.kde.PlasmaShell"_s,
                                                       u"evaluateScript"_s);
    call << command.plasmaScript;
    QDBusConnection::sessionBus().send(call);
}

} // namespace BackgroundSettings
