/*
 * A Clock that answers with the real UTC time and waits on a Qt timer.
 */
#include "SystemClock.h"

#include <QCoroTimer>

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

QCoro::Task<> SystemClock::sleep(std::chrono::milliseconds duration)
{
    co_await QCoro::sleepFor(duration);
}
