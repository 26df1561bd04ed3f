#include "SwayDesktopPictures.h"

#include "platform/Platform.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

const QString program = u"swaymsg"_s;
// The one part of a screen: its output's background.
const QString outputPart = u"output"_s;

// sway reads its command line as one text and expands the path like a shell word, so only paths
// that read the same either way are passed.
bool safeForCommand(const QString &path)
{
    static const QRegularExpression safe(u"^[A-Za-z0-9/._+@ -]+$"_s);
    return safe.match(path).hasMatch();
}

// An output name that stands as one word in a command.
bool plainName(const QString &name)
{
    static const QRegularExpression plain(u"^[A-Za-z0-9._+-]+$"_s);
    return plain.match(name).hasMatch();
}

// A word of a configuration line and where it stands in the line.
struct Word
{
    QString text; // without its quotes
    qsizetype start = 0;
    qsizetype end = 0; // past its last character
};

// The words of a line as sway splits them: blanks part them, "…" and '…' hold blanks, a
// backslash keeps the next character.
QList<Word> wordsOf(const QString &line)
{
    QList<Word> words;
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        Word word;
        word.start = i;
        QChar quote;
        for (; i < line.size() && (!quote.isNull() || !line[i].isSpace()); ++i) {
            const QChar c = line[i];
            if (c == u'\\' && i + 1 < line.size()) {
                word.text += line[++i];
            } else if (!quote.isNull() && c == quote) {
                quote = QChar();
            } else if (quote.isNull() && (c == u'"' || c == u'\'')) {
                quote = c;
            } else {
                word.text += c;
            }
        }
        word.end = i;
        words.append(word);
    }
    return words;
}

// The text of the background on an `output` line's option words, as written: the file or the
// colour, the mode, and the fallback colour that may follow a file's mode.
std::optional<QString> backgroundIn(const QString &line, const QList<Word> &options)
{
    for (qsizetype k = 0; k + 2 < options.size(); ++k) {
        const QString option = options[k].text.toLower();
        if (option != u"bg" && option != u"background")
            continue;
        qsizetype last = k + 2;
        if (options[last].text.toLower() != u"solid_color" && last + 1 < options.size()
            && options[last + 1].text.startsWith(u'#'))
            ++last;
        return line.mid(options[k + 1].start, options[last].end - options[k + 1].start);
    }
    return std::nullopt;
}

} // namespace

SwayDesktopPictures::SwayDesktopPictures(QString socket)
    : m_socket(std::move(socket))
{
}

QCoro::Task<DesktopState> SwayDesktopPictures::state(Screen)
{
    co_return DesktopState{{outputPart, {}}};
}

QCoro::Task<> SwayDesktopPictures::setPictures(QList<ScreenFile> files)
{
    QList<Screen> screens;
    for (const ScreenFile &file : std::as_const(files)) {
        if (!file.file.isLocalFile() || !safeForCommand(file.file.toLocalFile()))
            throw DesktopError("sway cannot be given this file.");
        screens.append(file.screen);
    }
    const QStringList outputs = co_await outputsFor(screens);
    // One message: sway runs the commands parted by ";" in turn.
    QStringList arguments;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (i > 0)
            arguments << u";"_s;
        arguments << u"output"_s << outputs[i] << u"bg"_s << u'"' + files[i].file.toLocalFile() + u'"' << u"fill"_s;
    }
    co_await command(arguments);
}

QCoro::Task<> SwayDesktopPictures::restoreScreens(QList<ScreenParts> screens)
{
    QList<Screen> listed;
    for (const ScreenParts &screen : std::as_const(screens)) {
        if (screen.parts.contains(outputPart))
            listed.append(screen.screen);
    }
    if (listed.isEmpty())
        co_return;
    // sway cannot tell what an output showed: it gets the picture its configuration sets.
    const QStringList outputs = co_await outputsFor(listed);
    const QStringList getConfig{u"-t"_s, u"get_config"_s};
    const ProgramResult loaded = co_await swaymsg(getConfig);
    if (!loaded.succeeded())
        throw DesktopError("sway did not give its configuration.");
    const QString config = QJsonDocument::fromJson(loaded.output).object().value(u"config"_s).toString();
    QStringList arguments;
    for (const QString &output : outputs) {
        if (!arguments.isEmpty())
            arguments << u";"_s;
        // No configured picture: sway's own plain background.
        arguments << u"output"_s << output << u"bg"_s << configuredBackground(config, output).value_or(u"#000000 solid_color"_s);
    }
    co_await command(arguments);
}

QJsonObject SwayDesktopPictures::settingsShowing(const QString &, const QUrl &) const
{
    return {};
}

std::optional<QString> SwayDesktopPictures::configuredBackground(const QString &config, const QString &output)
{
    std::optional<QString> forAll;
    std::optional<QString> forOutput;
    // The words before the "{" of the block a line stands in: "output NAME".
    QList<Word> block;
    const QStringList lines = config.split(u'\n');
    for (const QString &line : lines) {
        QList<Word> words = wordsOf(line);
        if (words.isEmpty() || words.first().text.startsWith(u'#'))
            continue;
        if (words.size() == 1 && words.first().text == u"}") {
            block.clear();
            continue;
        }
        if (words.last().text == u"{") {
            words.removeLast();
            block = words;
            continue;
        }
        const QList<Word> all = block + words;
        if (all.size() < 3 || all.first().text.toLower() != u"output")
            continue;
        // The options are the words after the name; those of a block line are its own.
        const QList<Word> options = block.isEmpty() ? all.mid(2) : words;
        const std::optional<QString> background = backgroundIn(line, options);
        // A command separator would start another command.
        if (!background || background->contains(u';') || background->contains(u','))
            continue;
        const QString name = all[1].text;
        if (name == output)
            forOutput = background;
        else if (name == u"*")
            forAll = background;
    }
    return forOutput ? forOutput : forAll;
}

QString SwayDesktopPictures::outputName(const Screen &screen, const QList<Screen> &screens, const QByteArray &outputs)
{
    QList<Screen> active;
    const QJsonArray list = QJsonDocument::fromJson(outputs).array();
    for (const QJsonValue &value : list) {
        const QJsonObject output = value.toObject();
        if (!output.value(u"active"_s).toBool())
            continue;
        const QJsonObject rect = output.value(u"rect"_s).toObject();
        const qint64 x = rect.value(u"x"_s).toInteger();
        const qint64 y = rect.value(u"y"_s).toInteger();
        const qint64 width = rect.value(u"width"_s).toInteger();
        const qint64 height = rect.value(u"height"_s).toInteger();
        constexpr qint64 smallest = std::numeric_limits<int>::min();
        constexpr qint64 largest = std::numeric_limits<int>::max();
        if (x < smallest || y < smallest || width < 1 || height < 1 || x + width > largest || y + height > largest)
            continue;
        active.append({output.value(u"name"_s).toString(), QRect(int(x), int(y), int(width), int(height)), 1.0});
    }
    for (const Screen &output : std::as_const(active)) {
        if (output.name == screen.name)
            return output.name;
    }
    if (active.size() != screens.size())
        return screen.name;
    const qsizetype place = Screens::placeByPosition(screen, screens);
    for (const Screen &output : std::as_const(active)) {
        if (Screens::placeByPosition(output, active) == place)
            return output.name;
    }
    return screen.name;
}

QCoro::Task<QStringList> SwayDesktopPictures::outputsFor(QList<Screen> screens)
{
    const QStringList getOutputs{u"-t"_s, u"get_outputs"_s};
    const ProgramResult result = co_await swaymsg(getOutputs);
    if (!result.succeeded())
        throw DesktopError("sway did not list its outputs.");
    const QList<Screen> all = Platform::screens().list();
    QStringList names;
    for (const Screen &screen : std::as_const(screens)) {
        const QString name = outputName(screen, all, result.output);
        if (!plainName(name))
            throw DesktopError("sway's output has a name that a command cannot hold.");
        names.append(name);
    }
    co_return names;
}

QCoro::Task<ProgramResult> SwayDesktopPictures::swaymsg(QStringList arguments)
{
    if (!m_socket.isEmpty())
        arguments = QStringList{u"-s"_s, m_socket} + arguments;
    co_return co_await Programs::run(program, arguments);
}

QCoro::Task<> SwayDesktopPictures::command(QStringList arguments)
{
    const ProgramResult result = co_await swaymsg(std::move(arguments));
    if (!result.succeeded())
        throw DesktopError("sway did not take the picture.");
}
