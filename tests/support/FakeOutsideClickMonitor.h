#pragma once

#include "platform/OutsideClickMonitor.h"

// Clicks outside the application when a test makes one.
class FakeOutsideClickMonitor : public OutsideClickMonitor
{
public:
    void click() { report(); }

    bool watching = false;

protected:
    void setWatching(bool on) override { watching = on; }
};
