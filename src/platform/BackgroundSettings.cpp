#include "BackgroundSettings.h"

#include "Programs.h"
#include "desktops/DesktopPictures.h"

#include <QProcess>

namespace BackgroundSettings {

std::optional<Command> commandFor(const QString &currentDesktop)
{
    switch (DesktopPictures::desktopFor(currentDesktop, {})) {
    case DesktopPictures::Desktop::Gnome:
        return Command{QStringLiteral("gnome-control-center"), {QStringLiteral("background")}};
    case DesktopPictures::Desktop::Cinnamon:
        return Command{QStringLiteral("cinnamon-settings"), {QStringLiteral("backgrounds")}};
    case DesktopPictures::Desktop::Mate:
        return Command{QStringLiteral("mate-appearance-properties"), {QStringLiteral("--show-page=background")}};
    case DesktopPictures::Desktop::Xfce:
        return Command{QStringLiteral("xfdesktop-settings"), {}};
    case DesktopPictures::Desktop::Plasma:
        return Command{QStringLiteral("systemsettings"), {QStringLiteral("kcm_wallpaper")}};
    case DesktopPictures::Desktop::Sway:
    case DesktopPictures::Desktop::X11:
        break;
    }
    return std::nullopt;
}

std::optional<Command> forThisSession()
{
    std::optional<Command> command = commandFor(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
    if (command && !Programs::available(command->program))
        return std::nullopt;
    return command;
}

void open(const Command &command)
{
    QProcess::startDetached(command.program, command.arguments);
}

} // namespace BackgroundSettings
