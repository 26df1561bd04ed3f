/*
 * Turns URLs handed to the application into actions. command() accepts a URL only if it begins
 * with the exact scheme prefix, holds no control character, parses as valid in strict mode and has
 * no user information; it then returns the host exactly as written. parse() looks that host up in
 * a fixed name table, and handle() triggers the matching WindowActions action. handleAll() queues
 * each URL for a later turn of the event loop instead of running it at once.
 */
#include "UrlCommands.h"

#include "WindowActions.h"
#include "model/DesktopLayer.h"
#include "model/WeatherModel.h"

#include <QAction>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// startsWith compares with case, so a prefix written with any capital letters names no command.
const QString start = QStringLiteral("pelmora-mac://");

using Command = UrlCommands::Command;
// Each name is compared with == against the host as written, so matching is exact and
// case-sensitive. The empty host that command() returns on failure matches no entry.
const std::array<std::pair<QString, Command>, 6> commands{{
    {QStringLiteral("fullscreen"), Command::FullScreen},
    {QStringLiteral("window"), Command::Window},
    {QStringLiteral("settings"), Command::Settings},
    {QStringLiteral("next"), Command::Next},
    {QStringLiteral("off"), Command::Off},
    {QStringLiteral("wallpaper-only"), Command::WallpaperOnly},
}};

} // namespace

UrlCommands::UrlCommands(WeatherModel &model, WindowActions &actions)
    : m_model(model)
    , m_actions(actions)
{
}

QString UrlCommands::command(const QString &url)
{
    // Scheme and host are compared as written, since QUrl lowers their case.
    const auto control = [](QChar c) { return c.category() == QChar::Other_Control; };
    // Control characters are refused anywhere in the text, before QUrl gets a chance to parse it.
    if (!url.startsWith(start) || std::any_of(url.cbegin(), url.cend(), control))
        return {};
    // In strict mode, malformed percent escapes or characters that are not allowed leave the URL
    // invalid.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid())
        return {};
    // The authority as written ends where the path, the query or the fragment begins. User
    // information puts the host after its "@": "semc@window" names no command.
    const QStringView rest = QStringView(url).mid(start.size());
    qsizetype end = 0;
    // For example, if rest is "next?x=1", the scan stops at the '?' with end 4, so the authority
    // is "next".
    while (end < rest.size() && !QStringView(u"/?#").contains(rest[end]))
        ++end;
    const QStringView authority = rest.left(end);
    if (authority.contains(u'@'))
        return {};
    // indexOf returns -1 when there is no ':', and left(-1) gives the whole authority. So
    // "next:80" yields "next", and "next" stays "next".
    const QStringView host = authority.left(authority.indexOf(u':'));
    // The host QUrl reads, letters aside: one written in escapes or brackets is no command.
    if (host.isEmpty() || host.compare(parsed.host(), Qt::CaseInsensitive) != 0)
        return {};
    // The host is returned as the text actually written, not as QUrl's lower-cased form.
    return host.toString();
}

std::optional<UrlCommands::Command> UrlCommands::parse(const QString &url)
{
    // On any failure this is empty, which matches no name, so the loop falls through to nullopt.
    const QString host = command(url);
    for (const auto &[name, command] : commands) {
        if (host == name)
            return command;
    }
    return std::nullopt;
}

void UrlCommands::handle(const QString &url)
{
    const std::optional<Command> command = parse(url);
    // A URL that names no command is ignored without any message.
    if (!command)
        return;
    switch (*command) {
    case Command::FullScreen:
        m_actions.fullScreen()->trigger();
        break;
    case Command::Window: {
        // This runs the same steps as WindowActions::leaveLiveDesktop, but without its early
        // return. The main window opens even when the live desktop is already off.
        DesktopLayer &layer = DesktopLayer::current();
        if (layer.liveDesktopOn())
            m_model.setWallpaper();
        layer.stopLiveDesktop();
        m_actions.openMainWindow()->trigger();
        break;
    }
    case Command::Settings:
        m_actions.openSettings()->trigger();
        break;
    case Command::Next:
        m_actions.anotherWallpaper()->trigger();
        break;
    case Command::Off:
        m_actions.wallpaperOff()->trigger();
        break;
    case Command::WallpaperOnly:
        m_actions.wallpaperOnly()->trigger();
        break;
    }
}

void UrlCommands::handleAll(const QStringList &urls)
{
    // The URL is captured by value, so the caller's list need not outlive this call. `this` is
    // captured as a plain pointer, so this object must outlive the queued calls. The &m_actions
    // context drops any call still queued if the actions object is destroyed first.
    for (const QString &url : urls)
        QTimer::singleShot(0, &m_actions, [this, url] { handle(url); });
}
