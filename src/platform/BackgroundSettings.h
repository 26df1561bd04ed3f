#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The desktop's own settings program for the desktop background, where the desktop has one
// that we know: the command is chosen from the desktop named in XDG_CURRENT_DESKTOP and run with
// an argument list, never through a shell.
namespace BackgroundSettings {

struct Command
{
    QString program;
    QStringList arguments;
};

// The command for the desktop that the text of XDG_CURRENT_DESKTOP names (a colon-separated
// list, first known entry wins); nothing for a desktop without one.
std::optional<Command> commandFor(const QString &currentDesktop);
// The command for this session, when its program is installed.
std::optional<Command> forThisSession();
// Starts the program on its own, not waiting for it.
void open(const Command &command);

} // namespace BackgroundSettings
