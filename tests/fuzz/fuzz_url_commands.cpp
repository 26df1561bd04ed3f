// The pelmora-mac: URLs: the arguments of a command line (the input cut at each zero byte), what a
// launch writes to the running instance for them, and any bytes a program writes to its socket.
// Whatever is taken is "reopen" or a URL that names one of the commands.

#include "FuzzTarget.h"

#include "app/Application.h"
#include "app/MessageReader.h"
#include "app/UrlCommands.h"

#include <QHash>
#include <QUrl>

namespace {

using Command = UrlCommands::Command;

const QHash<Command, QString> names{
    {Command::FullScreen, QStringLiteral("fullscreen")}, {Command::Window, QStringLiteral("window")},
    {Command::Settings, QStringLiteral("settings")},     {Command::Next, QStringLiteral("next")},
    {Command::Off, QStringLiteral("off")},               {Command::WallpaperOnly, QStringLiteral("wallpaper-only")},
};

// The URL's authority is exactly the command's name, with a port at most, and QUrl reads it so too.
bool namesItsCommand(const QString &url, Command command)
{
    const QString start = QStringLiteral("pelmora-mac://") + names.value(command);
    const QUrl parsed(url, QUrl::StrictMode);
    return url.startsWith(start) && (url.size() == start.size() || QStringView(u":/?#").contains(url.at(start.size())))
           && parsed.isValid() && parsed.userInfo().isEmpty() && parsed.host() == names.value(command);
}

void checkTaken(const QStringList &messages)
{
    for (const QString &message : messages) {
        if (message == MessageReader::reopen)
            continue;
        const std::optional<Command> command = UrlCommands::parse(message);
        fuzzCheck(command && namesItsCommand(message, *command), "a message taken names one of the commands");
        fuzzCheck(message.size() <= MessageReader::maxLength && !message.contains(u'\n'), "a message taken is one short line");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzInput(data, size);

    QStringList arguments{QStringLiteral("pelmora")};
    for (const QByteArray &argument : input.split('\0'))
        arguments.append(QString::fromUtf8(argument));
    for (const QString &argument : std::as_const(arguments)) {
        if (const std::optional<Command> command = UrlCommands::parse(argument))
            fuzzCheck(namesItsCommand(argument, *command), "a URL names the command in its authority");
    }

    // Each URL of the command line is at most one message, itself, in order.
    const QStringList urls = Application::parseArguments(arguments).urls;
    const QByteArray written = MessageReader::lines(urls);
    MessageReader reader;
    QStringList taken = reader.read(written.left(written.size() / 2));
    taken += reader.read(written.mid(written.size() / 2));
    checkTaken(taken);
    qsizetype next = 0;
    for (const QString &message : std::as_const(taken)) {
        next = urls.indexOf(message, next);
        fuzzCheck(next >= 0, "a message taken is one whole URL of the command line");
        ++next;
    }

    // Anything a program of the user writes to the socket.
    MessageReader raw;
    checkTaken(raw.read(input));
    return 0;
}
