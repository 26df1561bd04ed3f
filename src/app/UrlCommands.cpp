#include "UrlCommands.h"

#include "WindowActions.h"
#include "model/DesktopLayer.h"
#include "model/WeatherModel.h"

#include <QAction>
#include <QTimer>

namespace {

const QString scheme = QStringLiteral("pelmora-mac:");

} // namespace

UrlCommands::UrlCommands(WeatherModel &model, WindowActions &actions)
    : m_model(model)
    , m_actions(actions)
{
}

QString UrlCommands::command(const QString &url)
{
    if (!url.startsWith(scheme))
        return {};
    QStringView rest = QStringView(url).mid(scheme.size());
    if (!rest.startsWith(u"//"))
        return {};
    rest = rest.mid(2);
    // The host ends where the port, the path, the query or the fragment begins.
    qsizetype end = 0;
    while (end < rest.size() && !QStringView(u":/?#").contains(rest[end]))
        ++end;
    return rest.left(end).toString();
}

void UrlCommands::handle(const QString &url)
{
    const QString host = command(url);
    if (host == QLatin1String("fullscreen")) {
        m_actions.fullScreen()->trigger();
    } else if (host == QLatin1String("window")) {
        DesktopLayer &layer = DesktopLayer::current();
        if (layer.liveDesktopOn())
            m_model.setWallpaper();
        layer.stopLiveDesktop();
        m_actions.openMainWindow()->trigger();
    } else if (host == QLatin1String("settings")) {
        m_actions.openSettings()->trigger();
    } else if (host == QLatin1String("next")) {
        m_actions.anotherWallpaper()->trigger();
    } else if (host == QLatin1String("off")) {
        m_actions.wallpaperOff()->trigger();
    } else if (host == QLatin1String("wallpaper-only")) {
        m_actions.wallpaperOnly()->trigger();
    }
}

void UrlCommands::handleAll(const QStringList &urls)
{
    for (const QString &url : urls)
        QTimer::singleShot(0, &m_actions, [this, url] { handle(url); });
}
