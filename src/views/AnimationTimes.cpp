/*
 * Keeps one shared AnimationTimes in a function-local static: current reads it and setCurrent
 * overwrites it.
 */
#include "AnimationTimes.h"

namespace {

AnimationTimes &times()
{
    static AnimationTimes current;
    return current;
}

} // namespace

const AnimationTimes &AnimationTimes::current()
{
    return times();
}

void AnimationTimes::setCurrent(const AnimationTimes &newTimes)
{
    times() = newTimes;
}
