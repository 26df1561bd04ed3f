#pragma once

#include "platform/desktops/DesktopPictures.h"

#include <QByteArray>
#include <QCoroTask>
#include <QEventLoop>
#include <QList>
#include <QStringList>

#include <optional>
#include <type_traits>

// The desktop's programs stood in for while it lives: each run is answered with the next section
// of a fuzz input (sections are parted by lines holding only "----"), as a program that
// succeeded; once the sections are used up, as a program that failed. The runs are recorded.
class StandInPrograms
{
public:
    explicit StandInPrograms(const QByteArray &input);
    ~StandInPrograms();
    StandInPrograms(const StandInPrograms &) = delete;
    StandInPrograms &operator=(const StandInPrograms &) = delete;

    // Each run: the program, then its arguments.
    QList<QStringList> runs;

private:
    QList<QByteArray> m_sections;
};

// Runs a desktop task to its end: its value, or for a task without one whether it ended; nothing
// (false) when it throws DesktopError.
template<typename T>
auto settle(QCoro::Task<T> task)
{
    QEventLoop loop;
    bool done = false;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
    auto run = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                result = true;
            } else {
                result = co_await std::move(task);
            }
        } catch (const DesktopError &) {
        }
        done = true;
        loop.quit();
    };
    auto running = run();
    if (!done)
        loop.exec();
    return result;
}
