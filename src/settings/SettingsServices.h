#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QWidget;

// What the Settings form asks of the desktop around it. `program()` gives the desktop's own;
// tests give answers of their own.
struct SettingsServices
{
    // Opens a page in the user's web browser.
    std::function<void(const QUrl &)> openUrl;
    // Asks for the photo folder, modally, over `parent`, opening at `start`: the folder's path,
    // or nothing when the user cancelled.
    std::function<std::optional<QString>(QWidget *parent, const QString &start)> chooseFolder;
    // Whether the login entry will open Pelmora at the next login: the shell owns the entry.
    std::function<bool()> opensAtLogin;
    // Runs the user's change of "Open Pelmora at login".
    std::function<void(bool on)> applyOpenAtLogin;

    // The desktop's own, with the shell's ways of reading and changing the login entry.
    static SettingsServices program(std::function<bool()> opensAtLogin, std::function<void(bool on)> applyOpenAtLogin);
};
