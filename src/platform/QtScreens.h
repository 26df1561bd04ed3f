#pragma once

#include "Screens.h"

// The screens as Qt's windowing system reports them (needs a QGuiApplication).
class QtScreens : public Screens
{
public:
    QList<Screen> list() const override;
};
