// A launch of the program reduced to its single-instance start, for the tests that start many at
// once: it prints "ready" and waits for its input to end, then starts as the program does with its
// arguments as the URLs. Going on as the running instance it prints "running", then each message
// it is handed, one a line, until it is ended.

#include "app/SingleInstance.h"

#include <QCoreApplication>

#include <cstdio>

#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const auto print = [](const QString &line) {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    };
    print(QStringLiteral("ready"));
    char gate[16];
    while (::read(STDIN_FILENO, gate, sizeof(gate)) > 0) {
    }
    SingleInstance instance;
    if (const std::optional<int> handedOver = instance.start(app.arguments().mid(1)))
        return *handedOver;
    print(QStringLiteral("running"));
    QObject::connect(&instance, &SingleInstance::urlReceived, &app, print);
    QObject::connect(&instance, &SingleInstance::reopenRequested, &app, [&] { print(MessageReader::reopen); });
    return app.exec();
}
