#include "X11DesktopPictures.h"

#include "platform/Platform.h"
#include "platform/Programs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

QString fehbgPath()
{
    return QDir::homePath() + u"/.fehbg"_s;
}

} // namespace

X11DesktopPictures::X11DesktopPictures()
    : X11DesktopPictures(Programs::available(u"feh"_s) || !Programs::available(u"xwallpaper"_s)
                             ? Tool::Feh
                             : Tool::Xwallpaper)
{
}

X11DesktopPictures::X11DesktopPictures(Tool tool)
    : m_tool(tool)
{
}

QStringList X11DesktopPictures::fehbgFiles(const QString &script)
{
    // feh writes one command line: [/usr/bin/]feh --no-fehbg --bg-fill 'file' 'file' …, each
    // file a shell word in single quotes, a quote inside written '"'"' or '\''.
    for (const QString &line : script.split(u'\n')) {
        QStringList words;
        QString word;
        bool inWord = false;
        QChar quote;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (quote == u'\'') {
                if (c == u'\'')
                    quote = QChar();
                else
                    word += c;
            } else if (quote == u'"') {
                if (c == u'"')
                    quote = QChar();
                else if (c == u'\\' && i + 1 < line.size() && QStringLiteral("\"\\$`").contains(line[i + 1]))
                    word += line[++i];
                else
                    word += c;
            } else if (c == u'\'' || c == u'"') {
                quote = c;
                inWord = true;
            } else if (c == u'\\' && i + 1 < line.size()) {
                word += line[++i];
                inWord = true;
            } else if (c.isSpace()) {
                if (inWord)
                    words.append(word);
                word.clear();
                inWord = false;
            } else {
                word += c;
                inWord = true;
            }
        }
        if (inWord)
            words.append(word);
        if (words.isEmpty() || QFileInfo(words.first()).fileName() != u"feh")
            continue;
        QStringList files;
        for (const QString &w : std::as_const(words).mid(1)) {
            if (!w.startsWith(u'-'))
                files.append(w);
        }
        return files;
    }
    return {};
}

QStringList X11DesktopPictures::listedMonitors(const QString &output)
{
    // " 0: +*DP-1 1920/527x1080/296+0+0  DP-1"
    static const QRegularExpression monitor(u"^\\s*\\d+:\\s+\\+?\\*?(\\S+)\\s"_s,
                                            QRegularExpression::MultilineOption);
    QStringList names;
    auto matches = monitor.globalMatch(output);
    while (matches.hasNext())
        names.append(matches.next().captured(1));
    return names;
}

QCoro::Task<QStringList> X11DesktopPictures::monitorOrder()
{
    const QStringList arguments{u"--listmonitors"_s};
    const ProgramResult result = co_await Programs::run(u"xrandr"_s, arguments);
    QStringList names = result.succeeded() ? listedMonitors(QString::fromUtf8(result.output)) : QStringList();
    if (names.isEmpty()) {
        const QList<Screen> screens = Platform::screens().list();
        for (const Screen &screen : screens)
            names.append(screen.name);
    }
    co_return names;
}

QCoro::Task<> X11DesktopPictures::load()
{
    if (m_loaded)
        co_return;
    QFile file(fehbgPath());
    const QStringList files = file.open(QIODevice::ReadOnly) ? fehbgFiles(QString::fromUtf8(file.readAll())) : QStringList();
    const QStringList monitors = co_await monitorOrder();
    // feh starts again at the first file when there are more monitors than files.
    if (!files.isEmpty()) {
        for (qsizetype i = 0; i < monitors.size(); ++i)
            m_files.insert(monitors[i], files[i % files.size()]);
    }
    m_loaded = true;
}

QCoro::Task<std::optional<QUrl>> X11DesktopPictures::picture(Screen screen)
{
    if (m_tool != Tool::Feh)
        co_return std::nullopt;
    co_await load();
    const QString file = m_files.value(screen.name);
    if (file.isEmpty())
        co_return std::nullopt;
    co_return QUrl::fromLocalFile(file);
}

QCoro::Task<> X11DesktopPictures::setPicture(Screen screen, QUrl file)
{
    if (!file.isLocalFile())
        throw DesktopError("The desktop shows local files only.");
    if (m_tool == Tool::Xwallpaper) {
        const QStringList arguments{u"--output"_s, screen.name, u"--zoom"_s, file.toLocalFile()};
        co_await run(u"xwallpaper"_s, arguments);
        co_return;
    }
    co_await load();
    const QHash<QString, QString> before = m_files;
    m_files.insert(screen.name, file.toLocalFile());
    try {
        co_await applyWithFeh();
    } catch (const DesktopError &) {
        m_files = before;
        throw;
    }
}

QCoro::Task<> X11DesktopPictures::resetPicture(Screen screen)
{
    // Plain X11 has no picture of its own: the root window turns black.
    if (m_tool == Tool::Xwallpaper) {
        const QStringList arguments{u"--clear"_s};
        co_await run(u"xwallpaper"_s, arguments);
        co_return;
    }
    co_await load();
    m_files.remove(screen.name);
    co_await applyWithFeh();
}

QCoro::Task<> X11DesktopPictures::applyWithFeh()
{
    const QStringList monitors = co_await monitorOrder();
    QStringList files;
    QString any;
    for (const QString &monitor : monitors) {
        files.append(m_files.value(monitor));
        if (any.isEmpty())
            any = files.last();
    }
    if (any.isEmpty()) {
        const QStringList arguments{u"-solid"_s, u"black"_s};
        co_await run(u"xsetroot"_s, arguments);
        // A ~/.fehbg left behind would bring the old pictures back at the next login.
        QFile::remove(fehbgPath());
        co_return;
    }
    // feh needs a file for every monitor; one left without a picture shows another's.
    for (QString &file : files) {
        if (file.isEmpty())
            file = any;
    }
    const QStringList arguments = QStringList{u"--bg-fill"_s} + files;
    co_await run(u"feh"_s, arguments);
}

QCoro::Task<> X11DesktopPictures::run(QString program, QStringList arguments)
{
    const ProgramResult result = co_await Programs::run(program, arguments);
    if (!result.succeeded())
        throw DesktopError("The desktop did not take the picture.");
}
