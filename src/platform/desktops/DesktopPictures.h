#pragma once

#include "platform/Screens.h"

#include <QCoroTask>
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

// The desktop's picture of each screen. Setting fills the screen with the picture and crops
// what overflows. Files passed in are local files; the back-ends hand them to the desktop's own
// programs as single arguments, never through a shell.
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

    // The picture the screen shows now; nothing when it shows none or cannot tell.
    virtual QCoro::Task<std::optional<QUrl>> picture(Screen screen) = 0;
    // Each throws DesktopError when the desktop does not take the picture.
    virtual QCoro::Task<> setPicture(Screen screen, QUrl file) = 0;
    virtual QCoro::Task<> resetPicture(Screen screen) = 0;
    // One picture stretched over the whole screen layout; only where perScreen() is false.
    virtual QCoro::Task<> setSpanned(QUrl file);

    // The desktop this session runs: from XDG_CURRENT_DESKTOP (a colon-separated list, first
    // known entry wins), else from the programs running (their process names), else plain X11.
    static Desktop desktopFor(const QString &currentDesktop, const QStringList &runningPrograms);
    static std::unique_ptr<DesktopPictures> create(Desktop desktop);
    // The back-end for this session.
    static std::unique_ptr<DesktopPictures> forThisSession();
};
