/*
 * Reads and writes the XFCE desktop's picture settings for each monitor and workspace by running
 * xfconf-query through Programs::run. The workspaces step decides which workspace numbers count:
 * the chosen one in single-workspace mode, otherwise every workspace up to the window manager's
 * count. state reads each of those workspaces' image and style into a part named after the
 * workspace. setPictures writes each screen's file, with the zoomed style, to every one of those
 * workspaces. restoreScreens writes saved parts back or removes their properties. Every read goes
 * through query, and every write goes through change, which throws when the program fails.
 */
#include "XfceDesktopPictures.h"

#include "platform/Programs.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString program = u"xfconf-query"_s;
const QString channel = u"xfce4-desktop"_s;
// "Zoomed": fills the monitor and crops what overflows.
const QString zoomedStyle = u"5"_s;

// xfwm4 offers up to 32 workspaces; a larger count is no count of the user's.
constexpr int mostWorkspaces = 32;

const QString imageKey = u"last-image"_s;
const QString styleKey = u"image-style"_s;

// The monitor part of the path is screen.name as it stands. For example, a screen named "DP-1",
// workspace 2 and imageKey give "/backdrop/screen0/monitorDP-1/workspace2/last-image".
QString workspaceProperty(const Screen &screen, int workspace, const QString &key)
{
    return u"/backdrop/screen0/monitor%1/workspace%2/%3"_s.arg(screen.name).arg(workspace).arg(key);
}

// A workspace's part: "workspace0", "workspace1", …
QString partName(int workspace)
{
    return u"workspace%1"_s.arg(workspace);
}

// This is the inverse of partName: "workspace3" gives 3. Any other key, such as "workspace" or
// "workspaceX", gives nothing, and restoreScreens skips that part.
std::optional<int> workspaceOf(const QString &part)
{
    static const QRegularExpression name(u"^workspace(\\d+)$"_s);
    const QRegularExpressionMatch match = name.match(part);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

} // namespace

// Runs xfconf-query -c channelName -p property. Any failing run yields nothing, and remove takes
// that to mean the property is absent.
QCoro::Task<std::optional<QString>> XfceDesktopPictures::query(QString channelName, QString property)
{
    const QStringList arguments{u"-c"_s, channelName, u"-p"_s, property};
    const ProgramResult result = co_await Programs::run(program, arguments);
    if (!result.succeeded())
        co_return std::nullopt;
    QString value = QString::fromUtf8(result.output);
    // Only one trailing newline is dropped: "/home/a.png\n" becomes "/home/a.png".
    if (value.endsWith(u'\n'))
        value.chop(1);
    co_return value;
}

// Every change goes to the xfce4-desktop channel. A failing run throws DesktopError, which ends
// the calling coroutine at that point, so writes already made by setPictures or restoreScreens
// stay in place.
QCoro::Task<> XfceDesktopPictures::change(QStringList arguments)
{
    const QStringList all = QStringList{u"-c"_s, channel} + arguments;
    const ProgramResult result = co_await Programs::run(program, all);
    if (!result.succeeded())
        throw DesktopError("The desktop's settings did not take the picture.");
}

QCoro::Task<QList<int>> XfceDesktopPictures::workspaces()
{
    // The desktop's defaults: one picture for all workspaces, that of workspace 0.
    const std::optional<QString> single = co_await query(channel, u"/backdrop/single-workspace-mode"_s);
    // Only an explicit "false" turns single-workspace mode off. A missing property or any other
    // value counts as on. A missing or non-numeric workspace number then gives workspace 0.
    if (single.value_or(u"true"_s) != u"false"_s) {
        const std::optional<QString> number = co_await query(channel, u"/backdrop/single-workspace-number"_s);
        co_return QList<int>{number.value_or(u"0"_s).toInt()};
    }
    const std::optional<QString> count = co_await query(u"xfwm4"_s, u"/general/workspace_count"_s);
    // The result is never empty. A missing count gives 1, "0" or text that is not a number gives
    // 1, and "40" gives 32.
    const int n = std::clamp(count.value_or(u"1"_s).toInt(), 1, mostWorkspaces);
    QList<int> all;
    for (int i = 0; i < n; ++i)
        all.append(i);
    co_return all;
}

QCoro::Task<DesktopState> XfceDesktopPictures::state(Screen screen)
{
    DesktopState parts;
    const QList<int> shown = co_await workspaces();
    for (const int workspace : shown) {
        const std::optional<QString> image = co_await query(channel, workspaceProperty(screen, workspace, imageKey));
        const std::optional<QString> style = co_await query(channel, workspaceProperty(screen, workspace, styleKey));
        DesktopPart part;
        if (image && !image->isEmpty())
            part.picture = QUrl::fromLocalFile(*image);
        // A missing property is kept as JSON null, so restoreScreens later removes it instead of
        // writing it. The picture URL is set only for a non-empty path.
        part.settings.insert(imageKey, image ? QJsonValue(*image) : QJsonValue::Null);
        // The style is stored as a number, so restoreScreens finds it with isDouble. A value that
        // is not numeric is stored as 0.
        part.settings.insert(styleKey, style ? QJsonValue(style->toInt()) : QJsonValue::Null);
        parts.insert(partName(workspace), part);
    }
    co_return parts;
}

// Every file is checked before any write, so a single non-local URL fails the call with nothing
// changed.
QCoro::Task<> XfceDesktopPictures::setPictures(QList<ScreenFile> files)
{
    for (const ScreenFile &file : std::as_const(files)) {
        if (!file.file.isLocalFile())
            throw DesktopError("This desktop shows local files only.");
    }
    const QList<int> shown = co_await workspaces();
    for (const ScreenFile &file : std::as_const(files)) {
        for (const int workspace : shown) {
            // With two files and three shown workspaces, this makes twelve writes: a style and an
            // image for each pair.
            co_await write(workspaceProperty(file.screen, workspace, styleKey), u"int"_s, zoomedStyle);
            co_await write(workspaceProperty(file.screen, workspace, imageKey), u"string"_s, file.file.toLocalFile());
        }
    }
}

// A style is written back only when it was stored as a JSON number, and an image only when it was
// stored as a string. Null, missing or other values remove the property, so the desktop falls back
// to its default.
QCoro::Task<> XfceDesktopPictures::restoreScreens(QList<ScreenParts> screens)
{
    for (const ScreenParts &screen : std::as_const(screens)) {
        for (auto it = screen.parts.cbegin(); it != screen.parts.cend(); ++it) {
            const std::optional<int> workspace = workspaceOf(it.key());
            if (!workspace)
                continue;
            const QJsonValue style = it.value().value(styleKey);
            const QJsonValue image = it.value().value(imageKey);
            if (style.isDouble())
                co_await write(workspaceProperty(screen.screen, *workspace, styleKey), u"int"_s, QString::number(style.toInt()));
            else
                co_await remove(workspaceProperty(screen.screen, *workspace, styleKey));
            if (image.isString())
                co_await write(workspaceProperty(screen.screen, *workspace, imageKey), u"string"_s, image.toString());
            else
                co_await remove(workspaceProperty(screen.screen, *workspace, imageKey));
        }
    }
}

QJsonObject XfceDesktopPictures::settingsShowing(const QString &, const QUrl &picture) const
{
    // The part name is ignored. This gives the same image path that setPictures writes, under the
    // key that state uses.
    return {{imageKey, picture.toLocalFile()}};
}

QCoro::Task<> XfceDesktopPictures::write(QString property, QString type, QString value)
{
    // -n creates the property when the desktop has never written it.
    const QStringList arguments{u"-p"_s, property, u"-n"_s, u"-t"_s, type, u"-s"_s, value};
    co_await change(arguments);
}

QCoro::Task<> XfceDesktopPictures::remove(QString property)
{
    // Without the property the desktop shows its default; removing one that is not there fails.
    const std::optional<QString> present = co_await query(channel, property);
    // Checking first means that restoring a null setting for a property that was never written
    // does nothing instead of throwing.
    if (!present)
        co_return;
    const QStringList arguments{u"-p"_s, property, u"-r"_s};
    co_await change(arguments);
}
