#pragma once

#include "desktops/DesktopPictures.h"

#include <QString>
#include <QStringList>

#include <optional>

// The desktop's own settings for the desktop background, where the desktop has some that we
// know: a program of the desktop's, run with an argument list, never through a shell, or on
// Plasma its shell's dialog for the desktop, whose first page is the wallpaper.
namespace BackgroundSettings {

struct Command
{
    QString program;
    QStringList arguments;
    // Without a program: the script with which the Plasma shell opens its dialog.
    QString plasmaScript;
};

// The command for the desktop; nothing for a desktop without one.
std::optional<Command> commandFor(DesktopPictures::Desktop desktop);
// The command for this session's desktop, decided as the desktop pictures decide it, when its
// program is installed or, on Plasma, its shell runs.
std::optional<Command> forThisSession();
// Starts the program on its own, or hands the shell its script, not waiting for either.
void open(const Command &command);

} // namespace BackgroundSettings
