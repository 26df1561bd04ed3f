#pragma once

#include <QCoroTask>
#include <QDateTime>

#include <chrono>

// The time of day and pauses, replaceable so that tests run at a fixed time and pause instantly.
class Clock
{
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    // A pause on a monotonic clock; it always runs its full length.
    virtual QCoro::Task<> sleep(std::chrono::milliseconds duration) = 0;
};
