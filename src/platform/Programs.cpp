#include "Programs.h"

#include <QCoroSignal>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>

namespace Programs {

namespace {

StandIn &standIn()
{
    static StandIn answer;
    return answer;
}

} // namespace

QCoro::Task<ProgramResult> run(QString program, QStringList arguments, std::chrono::milliseconds timeout)
{
    co_return co_await run(std::move(program), std::move(arguments), {}, timeout);
}

QCoro::Task<ProgramResult> run(QString program, QStringList arguments, QHash<QString, QString> environment,
                               std::chrono::milliseconds timeout)
{
    if (standIn())
        co_return standIn()(program, arguments);
    ProgramResult result;
    QProcess process;
    if (!environment.isEmpty()) {
        // The given variables go over a copy of the whole system environment, replacing any of the
        // same name, because setProcessEnvironment replaces the environment rather than adding to
        // it.
        QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
        for (auto it = environment.cbegin(); it != environment.cend(); ++it)
            all.insert(it.key(), it.value());
        process.setProcessEnvironment(all);
    }
    process.setProgram(program);
    process.setArguments(arguments);
    // A program that reads its input meets end of file at once instead of waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();

    // NotRunning comes both when the program cannot start and when it has ended.
    QDeadlineTimer deadline(timeout);
    while (process.state() != QProcess::NotRunning) {
        // Each wait lasts at most what is left of the deadline, clamped at 0; a nullopt answer
        // means the time ran out. Example: with 30 s and the program still running at 30 s, it is
        // killed and the result says started, not finished, exitCode -1, no output.
        const auto changed = co_await qCoro(&process, &QProcess::stateChanged,
                                            std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 0)));
        if (!changed && process.state() != QProcess::NotRunning) {
            // A killed program ends at once; its end is awaited so that nothing waits for it later.
            process.kill();
            co_await qCoro(&process, &QProcess::finished, std::chrono::seconds(5));
            result.started = true;
            co_return result;
        }
    }
    // A program that could not start also reaches NotRunning; its result keeps started false.
    if (process.error() == QProcess::FailedToStart)
        co_return result;
    result.started = true;
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    co_return result;
}

bool available(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

void setStandIn(StandIn answer)
{
    standIn() = std::move(answer);
}

} // namespace Programs
