#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

struct ProgramResult
{
    bool started = false;   // false: not found or not executable
    bool finished = false;  // false: it crashed or ran past its time and was killed
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;

    bool succeeded() const { return started && finished && exitCode == 0; }
};

// Other programs of the desktop, run with an argument list (never through a shell) and awaited
// without blocking the main thread.
namespace Programs {

QCoro::Task<ProgramResult> run(QString program, QStringList arguments,
                               std::chrono::milliseconds timeout = std::chrono::seconds(30));
// The same with these variables added to the program's environment.
QCoro::Task<ProgramResult> run(QString program, QStringList arguments, QHash<QString, QString> environment,
                               std::chrono::milliseconds timeout = std::chrono::seconds(30));

// Whether the program is on the PATH.
bool available(const QString &program);

// Answers every run in place of the programs, for trying the readers of their output on made-up
// output; an empty one gives the programs back.
using StandIn = std::function<ProgramResult(const QString &program, const QStringList &arguments)>;
void setStandIn(StandIn standIn);

} // namespace Programs
