#include "XfceDesktopPictures.h"

#include "platform/Programs.h"

using namespace Qt::StringLiterals;

namespace {

const QString program = u"xfconf-query"_s;
const QString channel = u"xfce4-desktop"_s;
// "Zoomed": fills the monitor and crops what overflows.
const QString zoomedStyle = u"5"_s;

QString workspaceProperty(const Screen &screen, int workspace, const QString &key)
{
    return u"/backdrop/screen0/monitor%1/workspace%2/%3"_s.arg(screen.name).arg(workspace).arg(key);
}

} // namespace

QCoro::Task<std::optional<QString>> XfceDesktopPictures::query(QString channelName, QString property)
{
    const QStringList arguments{u"-c"_s, channelName, u"-p"_s, property};
    const ProgramResult result = co_await Programs::run(program, arguments);
    if (!result.succeeded())
        co_return std::nullopt;
    QString value = QString::fromUtf8(result.output);
    if (value.endsWith(u'\n'))
        value.chop(1);
    co_return value;
}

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
    if (single.value_or(u"true"_s) != u"false"_s) {
        const std::optional<QString> number = co_await query(channel, u"/backdrop/single-workspace-number"_s);
        co_return QList<int>{number.value_or(u"0"_s).toInt()};
    }
    const std::optional<QString> count = co_await query(u"xfwm4"_s, u"/general/workspace_count"_s);
    const int n = std::max(count.value_or(u"1"_s).toInt(), 1);
    QList<int> all;
    for (int i = 0; i < n; ++i)
        all.append(i);
    co_return all;
}

QCoro::Task<std::optional<QUrl>> XfceDesktopPictures::picture(Screen screen)
{
    const QList<int> shown = co_await workspaces();
    const std::optional<QString> path = co_await query(channel, workspaceProperty(screen, shown.first(), u"last-image"_s));
    if (!path || path->isEmpty())
        co_return std::nullopt;
    co_return QUrl::fromLocalFile(*path);
}

QCoro::Task<> XfceDesktopPictures::setPicture(Screen screen, QUrl file)
{
    if (!file.isLocalFile())
        throw DesktopError("This desktop shows local files only.");
    const QList<int> shown = co_await workspaces();
    for (const int workspace : shown) {
        // -n creates the property when the desktop has never written it.
        const QStringList style{u"-p"_s, workspaceProperty(screen, workspace, u"image-style"_s),
                                u"-n"_s, u"-t"_s, u"int"_s, u"-s"_s, zoomedStyle};
        co_await change(style);
        const QStringList image{u"-p"_s, workspaceProperty(screen, workspace, u"last-image"_s),
                                u"-n"_s, u"-t"_s, u"string"_s, u"-s"_s, file.toLocalFile()};
        co_await change(image);
    }
}

QCoro::Task<> XfceDesktopPictures::resetPicture(Screen screen)
{
    // Without these properties the desktop shows its default backdrop.
    const QList<int> shown = co_await workspaces();
    for (const int workspace : shown) {
        const QStringList keys{u"last-image"_s, u"image-style"_s};
        for (const QString &key : keys) {
            const std::optional<QString> present = co_await query(channel, workspaceProperty(screen, workspace, key));
            const QStringList remove{u"-p"_s, workspaceProperty(screen, workspace, key), u"-r"_s};
            if (present)
                co_await change(remove);
        }
    }
}
