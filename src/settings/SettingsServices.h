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
    // Asks for a folder, modally, over `parent`: the folder's path, or nothing when the user
    // cancelled.
    std::function<std::optional<QString>(QWidget *parent)> chooseFolder;
    // Runs the user's change of "Open Pelmora at login": the shell owns the login entry.
    std::function<void(bool on)> applyOpenAtLogin;

    // The desktop's own, with the shell's way of changing the login entry.
    static SettingsServices program(std::function<void(bool on)> applyOpenAtLogin);
};
