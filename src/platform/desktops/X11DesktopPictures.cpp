/*
 * Sets and restores the X root window's picture per screen with feh or xwallpaper, chosen once at
 * construction and kept in m_tool. With feh, readFeh parses the command line in ~/.fehbg into
 * options and files, orders monitors as xrandr lists them, and deals the files out to the
 * monitors; states reports each screen's file and the command line. setPictures and restoreScreens
 * work on that per-monitor list and hand the whole list to showWithFeh, because one feh run
 * redraws every monitor. With xwallpaper nothing is read back: pictures and black restores go only
 * to outputs that `xrandr --query` lists as connected.
 */
#include "X11DesktopPictures.h"

#include "platform/Platform.h"
#include "platform/Programs.h"
#include "RootWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <QtConcurrentRun>

#include <QCoroFuture>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Part names and settings keys that fehState and settingsShowing write and restoreScreens reads
// back; renaming one stops saved states from restoring.
const QString fehPart = u"feh"_s;
const QString outputPart = u"output"_s;
const QString argumentsKey = u"arguments"_s;
const QString rootColourKey = u"rootColour"_s;
// feh writes it into ~/.fehbg so that running the file does not write it again.
const QString noFehbg = u"--no-fehbg"_s;

QString fehbgPath()
{
    return QDir::homePath() + u"/.fehbg"_s;
}

// The options that ~/.fehbg may hold which take the next word as their value.
bool takesValue(const QString &option)
{
    // An option with a value that is not listed here leaves that value counted as a file, so "-g
    // 800x600" would put "800x600" among the files.
    static const QStringList withValue{u"--image-bg"_s, u"-B"_s, u"--geometry"_s, u"-g"_s};
    return withValue.contains(option);
}

// The arguments split into the options (with their values) and the files.
std::pair<QStringList, QStringList> optionsAndFiles(const QStringList &arguments)
{
    QStringList options;
    QStringList files;
    // Any word starting with "-" is an option. Example: ["--bg-fill", "-B", "white", "a.png"]
    // gives options ["--bg-fill", "-B", "white"] and files ["a.png"].
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &word = arguments[i];
        if (!word.startsWith(u'-')) {
            files.append(word);
            continue;
        }
        options.append(word);
        // A value-taking option at the very end stays alone, with no value after it.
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
    // inWord is kept apart from word.isEmpty() so that a quoted empty word survives: `feh ''`
    // gives ["feh", ""].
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
            // Blanks end a word only outside quotes; runs of blanks give no empty words.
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
    // With no command line in ~/.fehbg, feh fills each monitor.
    return arguments ? optionsAndFiles(*arguments).first : QStringList{u"--bg-fill"_s};
}

} // namespace

// xwallpaper is chosen only when feh is missing and xwallpaper is present; with neither program,
// Feh stays the tool.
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
        // The first line whose first word names feh wins, with or without a path. A "#!/bin/sh"
        // line is passed over, and "/usr/bin/feh --no-fehbg --bg-fill 'a.png'" gives
        // ["--no-fehbg", "--bg-fill", "a.png"].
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
    // Files [a, b] on 3 monitors give [a, b, a]; with --no-xinerama they give [a, a, a]; with no
    // files, ["", "", ""].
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
    // The optional "+" and "*" flags before a name are skipped, so only the name is captured; the
    // "Monitors: N" header does not match, having no leading number.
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
    // When xrandr fails or lists no monitors, the Qt screens' names are used, in Qt's order.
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
    // A missing or unreadable ~/.fehbg leaves arguments empty, so every monitor's file is "".
    if (file.open(QIODevice::ReadOnly))
        view.arguments = fehbgArguments(QString::fromUtf8(file.readAll()));
    view.monitors = co_await monitorOrder();
    view.files = filesPerMonitor(view.arguments.value_or(QStringList()), view.monitors.size());
    co_return view;
}

DesktopState X11DesktopPictures::fehState(const FehView &view, const Screen &screen, const std::optional<QColor> &rootColour)
{
    DesktopPart part;
    // A screen not among the monitors gives indexOf -1, and value(-1) gives "", so the part has no
    // picture.
    const QString file = view.files.value(view.monitors.indexOf(screen.name));
    if (!file.isEmpty())
        part.picture = QUrl::fromLocalFile(file);
    // Null, rather than an empty array, marks "no feh command line"; restoreScreens tells the two
    // apart with isArray.
    part.settings.insert(argumentsKey, view.arguments ? QJsonValue(QJsonArray::fromStringList(*view.arguments)) : QJsonValue(QJsonValue::Null));
    if (rootColour)
        part.settings.insert(rootColourKey, rootColour->name());
    return {{fehPart, part}};
}

QCoro::Task<DesktopState> X11DesktopPictures::state(Screen screen)
{
    QList<Screen> one{screen};
    const QList<std::optional<DesktopState>> all = co_await states(std::move(one));
    // An empty list gives an empty state.
    co_return all.value(0).value_or(DesktopState());
}

QCoro::Task<QList<std::optional<DesktopState>>> X11DesktopPictures::states(QList<Screen> screens)
{
    QList<std::optional<DesktopState>> all;
    if (m_tool == Tool::Xwallpaper) {
        for (qsizetype i = 0; i < screens.size(); ++i)
            all.append(DesktopState{{outputPart, DesktopPart()}});
        co_return all;
    }
    const FehView view = co_await readFeh();
    // Without a command line of feh's the root shows what the user had: its colour is what
    // taking our picture away gives back.
    std::optional<QColor> rootColour;
    // The colour is read only when no feh command line exists. It is read on a pool thread because
    // each RootWindow call waits for the X server.
    if (!view.arguments)
        rootColour = co_await QtConcurrent::run(&RootWindow::plainColour);
    for (const Screen &screen : std::as_const(screens))
        all.append(fehState(view, screen, rootColour));
    co_return all;
}

QCoro::Task<> X11DesktopPictures::setPictures(QList<ScreenFile> files)
{
    for (const ScreenFile &file : std::as_const(files)) {
        if (!file.file.isLocalFile() || !QFileInfo::exists(file.file.toLocalFile()))
            throw DesktopError("The desktop shows local files that are there only.");
    }
    if (m_tool == Tool::Xwallpaper) {
        QList<std::pair<Screen, QStringList>> outputs;
        for (const ScreenFile &file : std::as_const(files))
            outputs.append({file.screen, {u"--zoom"_s, file.file.toLocalFile()}});
        co_await xwallpaper(std::move(outputs));
        co_return;
    }
    const FehView view = co_await readFeh();
    // Starting from the current per-monitor files keeps monitors not named in `files` showing what
    // they showed.
    QStringList shown = view.files;
    for (const ScreenFile &file : std::as_const(files)) {
        const qsizetype monitor = view.monitors.indexOf(file.screen.name);
        if (monitor < 0)
            throw DesktopError("X11 has no monitor of that name.");
        shown[monitor] = file.file.toLocalFile();
    }
    QStringList fill;
    // The options of the user's command line are not carried over: this run fills.
    fill << u"--bg-fill"_s;
    co_await showWithFeh(fill, shown, std::nullopt);
}

QCoro::Task<> X11DesktopPictures::restoreScreens(QList<ScreenParts> screens)
{
    if (m_tool == Tool::Xwallpaper) {
        // xwallpaper has no colour of its own: a black picture covers the outputs.
        QTemporaryFile black(QDir::tempPath() + u"/pelmora-black-XXXXXX.png"_s);
        QImage pixel(1, 1, QImage::Format_RGB32);
        pixel.fill(Qt::black);
        // The flush puts the PNG on disk before xwallpaper opens it by name. The file goes when
        // `black` leaves scope, which is after xwallpaper has run.
        if (!black.open() || !pixel.save(&black, "PNG") || !black.flush())
            throw DesktopError("The black picture could not be written.");
        QList<std::pair<Screen, QStringList>> outputs;
        for (const ScreenParts &screen : std::as_const(screens)) {
            if (screen.parts.contains(outputPart))
                outputs.append({screen.screen, {u"--zoom"_s, black.fileName()}});
        }
        if (!outputs.isEmpty())
            co_await xwallpaper(std::move(outputs));
        co_return;
    }
    // Each listed screen's saved command line (nothing where feh had none).
    QList<std::pair<Screen, std::optional<QStringList>>> saved;
    std::optional<QColor> rootColour;
    for (const ScreenParts &screen : std::as_const(screens)) {
        if (!screen.parts.contains(fehPart))
            continue;
        const QJsonObject settings = screen.parts.value(fehPart);
        std::optional<QStringList> arguments;
        // A null or missing "arguments" leaves the screen with no command line.
        if (settings.value(argumentsKey).isArray()) {
            arguments = QStringList();
            for (const QJsonValue &word : settings.value(argumentsKey).toArray())
                arguments->append(word.toString());
        }
        // An absent key gives an empty name and an invalid colour. The first screen with a valid
        // colour supplies the one used.
        const QColor colour(settings.value(rootColourKey).toString());
        if (!rootColour && colour.isValid())
            rootColour = colour;
        saved.append({screen.screen, arguments});
    }
    if (saved.isEmpty())
        co_return;
    const FehView view = co_await readFeh();
    const qsizetype monitors = view.monitors.size();
    QStringList files = view.files;
    QSet<QString> givenUp;
    for (const auto &[screen, arguments] : std::as_const(saved)) {
        const qsizetype monitor = view.monitors.indexOf(screen.name);
        if (monitor < 0)
            throw DesktopError("X11 has no monitor of that name.");
        givenUp.insert(files[monitor]);
        // Each listed monitor gets the file its own saved line deals to it. Example: a saved line
        // "--bg-fill a.png b.png" gives monitor 1 "b.png".
        files[monitor] = filesPerMonitor(arguments.value_or(QStringList()), monitors)[monitor];
    }
    const std::optional<QStringList> &first = saved.first().second;
    const QStringList firstFiles = filesPerMonitor(first.value_or(QStringList()), monitors);
    // A monitor showing a file that a listed one gives up shows it only as a stand-in (feh needs
    // a file for every monitor): it goes back too.
    for (qsizetype i = 0; i < monitors; ++i) {
        // Example: monitors A and B both show ours.png, because B had no file of its own.
        // Restoring A gives up ours.png, so B takes what the first saved line deals it.
        const bool listed = std::any_of(saved.cbegin(), saved.cend(), [&](const auto &entry) {
            return entry.first.name == view.monitors[i];
        });
        if (!listed && !files[i].isEmpty() && givenUp.contains(files[i]))
            files[i] = firstFiles[i];
    }
    // The saved line is run as it stands only when every listed screen saved that same line and
    // the result matches it exactly. The line must also name files, and each of them must exist.
    const bool oneCommandLine = std::all_of(saved.cbegin(), saved.cend(), [&](const auto &entry) { return entry.second == first; });
    if (first && oneCommandLine && files == firstFiles && !optionsAndFiles(*first).second.isEmpty()
        && std::all_of(files.cbegin(), files.cend(), [](const QString &file) { return QFileInfo::exists(file); })) {
        // Without --no-fehbg feh writes ~/.fehbg again, as it did when the user ran it.
        QStringList arguments = *first;
        arguments.removeAll(noFehbg);
        co_await run(u"feh"_s, arguments);
        co_return;
    }
    // Otherwise the options come from the first saved line, or else from the current ~/.fehbg, or
    // else --bg-fill.
    const QStringList options = first ? optionsAndFiles(*first).first : fehOptions(view.arguments);
    co_await showWithFeh(options, files, rootColour);
}

QJsonObject X11DesktopPictures::settingsShowing(const QString &, const QUrl &picture) const
{
    if (m_tool == Tool::Xwallpaper)
        return {};
    // A state saved with these settings restores by running feh --bg-fill with this one file.
    return {{argumentsKey, QJsonArray{u"--bg-fill"_s, picture.toLocalFile()}}};
}

QCoro::Task<> X11DesktopPictures::showWithFeh(QStringList options, QStringList files, std::optional<QColor> rootColour)
{
    // A file that is gone (one of ours deleted since, or the user's) would make feh drop it and
    // give out the others in a new order.
    for (QString &file : files) {
        // A missing file becomes "", to be filled from another monitor below.
        if (!file.isEmpty() && !QFileInfo::exists(file))
            file.clear();
    }
    QString any;
    for (const QString &file : std::as_const(files)) {
        if (!file.isEmpty()) {
            any = file;
            break;
        }
    }
    if (any.isEmpty()) {
        // The colour is captured by value because the lambda runs on a pool thread.
        const bool cleared = co_await QtConcurrent::run([rootColour] { return RootWindow::clearPicture(rootColour); });
        if (!cleared)
            throw DesktopError("The root window could not be reached.");
        // A ~/.fehbg left behind would bring the old pictures back at the next login.
        QFile::remove(fehbgPath());
        co_return;
    }
    // feh needs a file for every monitor; one left without a picture shows another's.
    for (QString &file : files) {
        // Example: ["", b.png] becomes [b.png, b.png].
        if (file.isEmpty())
            file = any;
    }
    // Without --no-fehbg, feh records this run in ~/.fehbg, which the next readFeh reads back as
    // what is shown.
    options.removeAll(noFehbg);
    co_await run(u"feh"_s, options + files);
}

QCoro::Task<> X11DesktopPictures::xwallpaper(QList<std::pair<Screen, QStringList>> outputs)
{
    // xwallpaper ignores an output it does not know and still reports success.
    QStringList query;
    query << u"--query"_s;
    const ProgramResult result = co_await Programs::run(u"xrandr"_s, query);
    // If xrandr fails, no output counts as connected and the loop below throws for the first
    // screen.
    const QStringList connected = result.succeeded() ? connectedOutputs(QString::fromUtf8(result.output)) : QStringList();
    QStringList arguments;
    for (const auto &[screen, words] : std::as_const(outputs)) {
        if (!connected.contains(screen.name))
            throw DesktopError("xwallpaper knows no output of that name.");
        // Each screen adds "--output NAME" followed by its words, such as "--zoom FILE", all in
        // one xwallpaper run.
        arguments << u"--output"_s << screen.name << words;
    }
    co_await run(u"xwallpaper"_s, arguments);
}

QCoro::Task<> X11DesktopPictures::run(QString program, QStringList arguments)
{
    const ProgramResult result = co_await Programs::run(program, arguments);
    // A failure of either feh or xwallpaper throws the same DesktopError.
    if (!result.succeeded())
        throw DesktopError("The desktop did not take the picture.");
}
