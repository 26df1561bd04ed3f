#include "SwayDesktopPictures.h"

#include "platform/Platform.h"
#include "platform/Programs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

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

} // namespace

QCoro::Task<DesktopState> SwayDesktopPictures::state(Screen)
{
    co_return DesktopState{{outputPart, {}}};
}

QCoro::Task<> SwayDesktopPictures::setPicture(Screen screen, QUrl file)
{
    if (!file.isLocalFile() || !safeForCommand(file.toLocalFile()))
        throw DesktopError("sway cannot be given this file.");
    const QString output = co_await outputFor(screen);
    const QStringList arguments{u"output"_s, output, u"bg"_s, u'"' + file.toLocalFile() + u'"', u"fill"_s};
    co_await command(arguments);
}

QCoro::Task<> SwayDesktopPictures::restore(Screen screen, QMap<QString, QJsonObject> parts)
{
    if (!parts.contains(outputPart))
        co_return;
    // sway cannot tell what an output showed: it gets the picture its configuration sets.
    const QString output = co_await outputFor(screen);
    const QStringList getConfig{u"-t"_s, u"get_config"_s};
    const ProgramResult loaded = co_await Programs::run(program, getConfig);
    if (!loaded.succeeded())
        throw DesktopError("sway did not give its configuration.");
    const QString config = QJsonDocument::fromJson(loaded.output).object().value(u"config"_s).toString();
    const std::optional<QString> background = configuredBackground(config, output);
    // No configured picture: sway's own plain background.
    const QString words = background.value_or(u"#000000 solid_color"_s);
    const QStringList arguments{u"output"_s, output, u"bg"_s, words};
    co_await command(arguments);
}

QJsonObject SwayDesktopPictures::settingsShowing(const QString &, const QUrl &) const
{
    return {};
}

std::optional<QString> SwayDesktopPictures::configuredBackground(const QString &config, const QString &output)
{
    static const QRegularExpression line(
        u"^\\s*output\\s+(\"[^\"]*\"|\\S+)\\s+(?:bg|background)\\s+(.+?)\\s*$"_s,
        QRegularExpression::MultilineOption);
    std::optional<QString> forAll;
    std::optional<QString> forOutput;
    auto matches = line.globalMatch(config);
    while (matches.hasNext()) {
        const auto match = matches.next();
        QString name = match.captured(1);
        if (name.startsWith(u'"'))
            name = name.mid(1, name.size() - 2);
        // A command separator would start another command.
        if (match.captured(2).contains(u';') || match.captured(2).contains(u','))
            continue;
        if (name == output)
            forOutput = match.captured(2);
        else if (name == u"*")
            forAll = match.captured(2);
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
        active.append({output.value(u"name"_s).toString(),
                       QRect(rect.value(u"x"_s).toInt(), rect.value(u"y"_s).toInt(), rect.value(u"width"_s).toInt(),
                             rect.value(u"height"_s).toInt()),
                       1.0});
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

QCoro::Task<QString> SwayDesktopPictures::outputFor(Screen screen)
{
    const QStringList getOutputs{u"-t"_s, u"get_outputs"_s};
    const ProgramResult result = co_await Programs::run(program, getOutputs);
    if (!result.succeeded())
        throw DesktopError("sway did not list its outputs.");
    co_return outputName(screen, Platform::screens().list(), result.output);
}

QCoro::Task<> SwayDesktopPictures::command(QStringList arguments)
{
    const ProgramResult result = co_await Programs::run(program, arguments);
    if (!result.succeeded())
        throw DesktopError("sway did not take the picture.");
}
