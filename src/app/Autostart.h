#pragma once

#include <QString>

class StoredSettings;

// Opening Pelmora at login: the XDG autostart entry $XDG_CONFIG_HOME/autostart/pelmora.desktop,
// which starts Pelmora with "--autostart". The entry counts as registered while the file exists,
// also when the user disabled it in the desktop's own settings (Hidden=true,
// X-GNOME-Autostart-enabled=false): at start such a file is theirs and stays as it is; only the
// user's own "on" in Settings turns it on again.
namespace Autostart {

QString entryPath();
// The program the entry starts: "pelmora" when this is the installed program, else this
// program's own absolute path (a build folder, another prefix), which starts from anywhere.
QString loginProgram();
bool isRegistered();
// Whether the entry is there and will start Pelmora at the next login.
bool opensAtLogin();
// Writes the entry; false when it cannot be written.
bool registerAtLogin();
// The user's choice of "Open Pelmora at login": on writes the entry when there is none and turns
// one the user disabled on again; off removes it unless the user disabled it. A failure is
// dropped; the choice stays stored.
void applyOpenAtLogin(bool on);
// At start: unless "openAtLogin" is false (a stored text "false" included), writes the entry
// when there is none. A failure is dropped; the next start tries again.
void registerAtStart(const StoredSettings &settings);

} // namespace Autostart
