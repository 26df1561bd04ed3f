#include "X11DesktopPictures.h"

#include "platform/Platform.h"
#include "platform/Programs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryFile>

using namespace Qt::StringLiterals;

namespace {

const QString fehPart = u"feh"_s;
const QString outputPart = u"output"_s;
const QString argumentsKey = u"arguments"_s;
// feh writes it into ~/.fehbg so that running the file does not write it again.
const QString noFehbg = u"--no-fehbg"_s;

QString fehbgPath()
{
    return QDir::homePath() + u"/.fehbg"_s;
}

// The options that ~/.fehbg may hold which take the next word as their value.
bool takesValue(const QString &option)
{
    static const QStringList withValue{u"--image-bg"_s, u"-B"_s, u"--geometry"_s, u"-g"_s};
    return withValue.contains(option);
}

// The arguments split into the options (with their values) and the files.
std::pair<QStringList, QStringList> optionsAndFiles(const QStringList &arguments)
{
    QStringList options;
    QStringList files;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &word = arguments[i];
        if (!word.startsWith(u'-')) {
            files.append(word);
            continue;
        }
        options.append(word);
        if (takesValue(word) && i + 1 < arguments.size())
            options.append(arguments[++i]);
    }
    return {options, files};
}

QStringList words(const QString &line)
{
    // Shell words: '…' taken as they stand, "…" with \ before " \ $ `, and \ outside quotes.
    QStringList list;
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
                list.append(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        list.append(word);
    return list;
}

// feh's options on a command line, or ours where there is none.
QStringList fehOptions(const std::optional<QStringList> &arguments)
{
    return arguments ? optionsAndFiles(*arguments).first : QStringList{u"--bg-fill"_s};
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

std::optional<QStringList> X11DesktopPictures::fehbgArguments(const QString &script)
{
    // feh writes one command line: [/usr/bin/]feh --no-fehbg --bg-fill 'file' 'file' …, each
    // file a shell word in single quotes, a quote inside written '"'"' or '\''.
    const QStringList lines = script.split(u'\n');
    for (const QString &line : lines) {
        const QStringList list = words(line);
        if (!list.isEmpty() && QFileInfo(list.first()).fileName() == u"feh")
            return list.mid(1);
    }
    return std::nullopt;
}

QStringList X11DesktopPictures::filesPerMonitor(const QStringList &arguments, qsizetype monitors)
{
    const QStringList files = optionsAndFiles(arguments).second;
    const bool oneForAll = arguments.contains(u"--no-xinerama"_s);
    QStringList shown;
    for (qsizetype i = 0; i < monitors; ++i)
        shown.append(files.isEmpty() ? QString() : files[oneForAll ? 0 : i % files.size()]);
    return shown;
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

QStringList X11DesktopPictures::connectedOutputs(const QString &output)
{
    // "HDMI-1 connected primary 1920x1080+0+0 …"
    static const QRegularExpression connected(u"^(\\S+) connected"_s, QRegularExpression::MultilineOption);
    QStringList names;
    auto matches = connected.globalMatch(output);
    while (matches.hasNext())
        names.append(matches.next().captured(1));
    return names;
}

QCoro::Task<QStringList> X11DesktopPictures::monitorOrder()
{
    QStringList arguments;
    arguments << u"--listmonitors"_s;
    const ProgramResult result = co_await Programs::run(u"xrandr"_s, arguments);
    QStringList names = result.succeeded() ? listedMonitors(QString::fromUtf8(result.output)) : QStringList();
    if (names.isEmpty()) {
        const QList<Screen> screens = Platform::screens().list();
        for (const Screen &screen : screens)
            names.append(screen.name);
    }
    co_return names;
}

QCoro::Task<X11DesktopPictures::FehView> X11DesktopPictures::readFeh()
{
    FehView view;
    QFile file(fehbgPath());
    if (file.open(QIODevice::ReadOnly))
        view.arguments = fehbgArguments(QString::fromUtf8(file.readAll()));
    view.monitors = co_await monitorOrder();
    view.files = filesPerMonitor(view.arguments.value_or(QStringList()), view.monitors.size());
    co_return view;
}

QCoro::Task<DesktopState> X11DesktopPictures::state(Screen screen)
{
    DesktopState state;
    if (m_tool == Tool::Xwallpaper) {
        state.insert(outputPart, DesktopPart());
        co_return state;
    }
    const FehView view = co_await readFeh();
    DesktopPart part;
    const QString file = view.files.value(view.monitors.indexOf(screen.name));
    if (!file.isEmpty())
        part.picture = QUrl::fromLocalFile(file);
    part.settings.insert(argumentsKey, view.arguments ? QJsonValue(QJsonArray::fromStringList(*view.arguments)) : QJsonValue(QJsonValue::Null));
    state.insert(fehPart, part);
    co_return state;
}

QCoro::Task<> X11DesktopPictures::setPicture(Screen screen, QUrl file)
{
    if (!file.isLocalFile())
        throw DesktopError("The desktop shows local files only.");
    if (m_tool == Tool::Xwallpaper) {
        QStringList arguments;
        arguments << u"--zoom"_s << file.toLocalFile();
        co_await xwallpaper(screen, arguments);
        co_return;
    }
    const FehView view = co_await readFeh();
    const qsizetype monitor = view.monitors.indexOf(screen.name);
    if (monitor < 0)
        throw DesktopError("X11 has no monitor of that name.");
    QStringList files = view.files;
    files[monitor] = file.toLocalFile();
    QStringList fill;
    fill << u"--bg-fill"_s;
    co_await showWithFeh(fill, files);
}

QCoro::Task<> X11DesktopPictures::restore(Screen screen, QMap<QString, QJsonObject> parts)
{
    if (m_tool == Tool::Xwallpaper) {
        if (!parts.contains(outputPart))
            co_return;
        // xwallpaper has no colour of its own: a black picture covers the output.
        QTemporaryFile black(QDir::tempPath() + u"/pelmora-black-XXXXXX.png"_s);
        QImage pixel(1, 1, QImage::Format_RGB32);
        pixel.fill(Qt::black);
        if (!black.open() || !pixel.save(&black, "PNG") || !black.flush())
            throw DesktopError("The black picture could not be written.");
        QStringList arguments;
        arguments << u"--zoom"_s << black.fileName();
        co_await xwallpaper(screen, arguments);
        co_return;
    }
    if (!parts.contains(fehPart))
        co_return;
    const QJsonValue savedValue = parts.value(fehPart).value(argumentsKey);
    std::optional<QStringList> saved;
    if (savedValue.isArray()) {
        saved = QStringList();
        for (const QJsonValue &word : savedValue.toArray())
            saved->append(word.toString());
    }
    const FehView view = co_await readFeh();
    const qsizetype monitor = view.monitors.indexOf(screen.name);
    if (monitor < 0)
        throw DesktopError("X11 has no monitor of that name.");
    const QStringList savedFiles = filesPerMonitor(saved.value_or(QStringList()), view.monitors.size());
    QStringList files = view.files;
    // A monitor showing the very file this one gives up shows it only as a stand-in (feh needs a
    // file for every monitor): it goes back too.
    const QString givenUp = files[monitor];
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (i == monitor || (!givenUp.isEmpty() && files[i] == givenUp))
            files[i] = savedFiles[i];
    }
    if (saved && files == savedFiles && !optionsAndFiles(*saved).second.isEmpty()) {
        // Without --no-fehbg feh writes ~/.fehbg again, as it did when the user ran it.
        QStringList arguments = *saved;
        arguments.removeAll(noFehbg);
        co_await run(u"feh"_s, arguments);
        co_return;
    }
    const QStringList options = saved ? optionsAndFiles(*saved).first : fehOptions(view.arguments);
    co_await showWithFeh(options, files);
}

QJsonObject X11DesktopPictures::settingsShowing(const QString &, const QUrl &picture) const
{
    if (m_tool == Tool::Xwallpaper)
        return {};
    return {{argumentsKey, QJsonArray{u"--bg-fill"_s, picture.toLocalFile()}}};
}

QCoro::Task<> X11DesktopPictures::showWithFeh(QStringList options, QStringList files)
{
    QString any;
    for (const QString &file : std::as_const(files)) {
        if (!file.isEmpty()) {
            any = file;
            break;
        }
    }
    if (any.isEmpty()) {
        QStringList arguments;
        arguments << u"-solid"_s << u"black"_s;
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
    options.removeAll(noFehbg);
    co_await run(u"feh"_s, options + files);
}

QCoro::Task<> X11DesktopPictures::xwallpaper(Screen screen, QStringList arguments)
{
    // xwallpaper ignores an output it does not know and still reports success.
    QStringList query;
    query << u"--query"_s;
    const ProgramResult outputs = co_await Programs::run(u"xrandr"_s, query);
    if (!outputs.succeeded() || !connectedOutputs(QString::fromUtf8(outputs.output)).contains(screen.name))
        throw DesktopError("xwallpaper knows no output of that name.");
    arguments.prepend(screen.name);
    arguments.prepend(u"--output"_s);
    co_await run(u"xwallpaper"_s, arguments);
}

QCoro::Task<> X11DesktopPictures::run(QString program, QStringList arguments)
{
    const ProgramResult result = co_await Programs::run(program, arguments);
    if (!result.succeeded())
        throw DesktopError("The desktop did not take the picture.");
}
