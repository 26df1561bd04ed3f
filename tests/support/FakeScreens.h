#pragma once

#include "platform/Screens.h"

// Screens as a test sets them, already in the order the real list would have.
class FakeScreens : public Screens
{
public:
    QList<Screen> list() const override { return screens; }

    QList<Screen> screens{{QStringLiteral("DP-1"), QRect(0, 0, 1920, 1080), 1.0}};
};
