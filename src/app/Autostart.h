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
// At start: unless "openAtLogin" is false (a stored text "false" included), writes the entry
// when there is none. A failure is dropped; the next start tries again.
void registerAtStart(const StoredSettings &settings);

} // namespace Autostart
