#pragma once

#include "ServedCatalog.h"
#include "TestSupport.h"
#include "platform/Coordinate.h"

#include <functional>

// What the application benchmarks run against: the fakes for the desktop and the location, the
// real clock and face detector, and a local server with the forecast and a catalog of four
// paintings of the size of real ones. Make it before anything reads the catalogs.
class ServedSession
{
public:
    ServedSession();

    ServedCatalog catalog;
    Fakes fakes;

    static constexpr Coordinate berlin{52.52, 13.41};
};

// Runs the event loop until the condition holds, asking every 5 ms; false after `timeout` ms. The
// loop sleeps only in its own wait, so the main thread's busy stretches stay as they are. Its
// timers are named "benchmark".
bool waitUntil(const std::function<bool()> &condition, int timeout);
// Runs the event loop for `milliseconds`.
void idleFor(int milliseconds);
