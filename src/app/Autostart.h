#pragma once

#include <QString>

class StoredSettings;

// Opening Pelmora at login: the XDG autostart entry $XDG_CONFIG_HOME/autostart/pelmora.desktop,
// which starts "pelmora --autostart". The entry counts as registered while the file exists,
// also when the user disabled it in the desktop's own settings (Hidden=true,
// X-GNOME-Autostart-enabled=false): such a file is theirs and stays as it is.
namespace Autostart {

QString entryPath();
bool isRegistered();
// Writes the entry; false when it cannot be written.
bool registerAtLogin();
// The user's choice of "Open Pelmora at login": on writes the entry when there is none, off
// removes it unless the user disabled it. A failure is dropped; the choice stays stored.
void applyOpenAtLogin(bool on);
// At start: unless "openAtLogin" is false (a stored text "false" included), writes the entry
// when there is none. A failure is dropped; the next start tries again.
void registerAtStart(const StoredSettings &settings);

} // namespace Autostart
