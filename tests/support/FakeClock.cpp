#include "FakeClock.h"

#include <QCoroTimer>

QCoro::Task<> FakeClock::sleep(std::chrono::milliseconds duration)
{
    ++sleeps;
    totalSlept += duration;
    advance(duration);
    // Still a suspension, so callers see the same order of events as with real time.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}
