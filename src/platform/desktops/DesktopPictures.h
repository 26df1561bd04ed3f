#pragma once

#include "platform/Screens.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>
#include <stdexcept>

// The desktop could not show or give back a picture.
class DesktopError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One part of what a desktop shows on a screen that it keeps apart from the others (the light and
// the dark style's picture, a workspace): the settings that setting a picture changes, as the
// desktop keeps them (null where the user never set one), and the picture the part shows.
struct DesktopPart
{
    std::optional<QUrl> picture; // nothing: no picture (a plain colour), or the desktop cannot tell
    QJsonObject settings;
};

// A screen's parts by name.
using DesktopState = QMap<QString, DesktopPart>;

// A file to show on a screen.
struct ScreenFile
{
    Screen screen;
    QUrl file;
};

// The settings to give back to the named parts of a screen.
struct ScreenParts
{
    Screen screen;
    QMap<QString, QJsonObject> parts;
};

struct DesktopSession;

// The desktop's picture of each screen. Setting fills the screen with the picture and crops
// what overflows; restoring writes back the settings a set changed, exactly as they were. Files
// passed in are local files; the back-ends hand them to the desktop's own programs as single
// arguments, never through a shell.
class DesktopPictures
{
public:
    enum class Desktop { Gnome, Cinnamon, Mate, Plasma, Xfce, Sway, X11 };

    virtual ~DesktopPictures() = default;

    // Whether each screen can show a picture of its own. When not, setting one screen's picture
    // sets every screen's, and different pictures go together into one spanned picture.
    virtual bool perScreen() const = 0;
    // Whether the desktop tells which picture a screen shows.
    virtual bool readsBack() const { return true; }

    // What the screen shows now, read afresh, part by part. A desktop that cannot tell gives the
    // parts a set changes, without picture or settings. Throws DesktopError when it cannot be read.
    virtual QCoro::Task<DesktopState> state(Screen screen) = 0;
    // The same for several screens, read at once where the desktop can; nothing for a screen
    // whose desktop cannot be read.
    virtual QCoro::Task<QList<std::optional<DesktopState>>> states(QList<Screen> screens);
    // Shows each file on its screen, all in one go where the desktop can; screens not listed keep
    // their pictures. Throws DesktopError when the desktop does not take them, which may leave
    // some screens showing their new file.
    virtual QCoro::Task<> setPictures(QList<ScreenFile> files) = 0;
    QCoro::Task<> setPicture(Screen screen, QUrl file);
    // One picture stretched over the whole screen layout; only where perScreen() is false.
    virtual QCoro::Task<> setSpanned(QUrl file);
    // Gives the named parts of each listed screen the settings they had, all in one go where the
    // desktop can: a setting given is written, a setting of the part that is null or left out is
    // reset to the desktop's default. Parts not named stay as they are. Throws DesktopError.
    virtual QCoro::Task<> restoreScreens(QList<ScreenParts> screens) = 0;
    QCoro::Task<> restore(Screen screen, QMap<QString, QJsonObject> parts);
    // The settings with which a part shows a picture, the rest at the desktop's defaults: what an
    // earlier record, which kept only the picture, gives back.
    virtual QJsonObject settingsShowing(const QString &part, const QUrl &picture) const = 0;

    // The desktop that draws this session's pictures, in this order: XDG_CURRENT_DESKTOP (a
    // colon-separated list, first known entry wins), the session's name (XDG_SESSION_DESKTOP,
    // then DESKTOP_SESSION), the desktop's own program owning its name on the session bus, the
    // X window manager's name, sway's socket; else plain X11.
    static Desktop desktopFor(const DesktopSession &session);
    static std::unique_ptr<DesktopPictures> create(Desktop desktop);
    // The back-end for this session.
    static std::unique_ptr<DesktopPictures> forThisSession();
};
