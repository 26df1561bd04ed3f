#pragma once

#include <QByteArray>
#include <QString>

// The text of the XDG autostart entry that opens Pelmora at login: the one Pelmora writes, and
// the keys with which a desktop's own settings turn such an entry off ("Hidden=true",
// "X-GNOME-Autostart-enabled=false" in its [Desktop Entry] group; the last of a key counts).
namespace AutostartEntry {

// The entry that starts `program` ("pelmora", or the program's absolute path) with "--autostart".
QByteArray make(const QString &program);
// `program` as the first argument of an Exec value: quoted when it holds a character the
// desktops' command line reserves, escaped as a desktop entry's text.
QString execArgument(const QString &program);
// Whether the entry is turned off.
bool isDisabled(const QByteArray &text);
// The entry turned on: every line that turns it off says the opposite; every other line, and the
// line ends, stay as they are.
QByteArray enabled(const QByteArray &text);

} // namespace AutostartEntry
