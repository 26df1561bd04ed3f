/*
 * Counts permission and location requests without asking anyone; a test then reports a position or
 * a failure through answer() or fail().
 */
#pragma once

#include "platform/LocationSource.h"

class FakeLocationSource : public LocationSource
{
    Q_OBJECT

public:
    void requestPermission() override { ++permissionRequests; }
    void requestLocation() override { ++locationRequests; }

    void answer(Coordinate coordinate) { Q_EMIT located(coordinate); }
    void fail() { Q_EMIT failed(); }

    int permissionRequests = 0;
    int locationRequests = 0;
};
