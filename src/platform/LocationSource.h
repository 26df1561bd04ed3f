#pragma once

#include "Coordinate.h"

#include <QObject>

// The computer's location, one answer per request: `located` or `failed`, never both and never
// neither, so that a caller waiting for a place is always told.
class LocationSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void requestPermission() = 0;
    virtual void requestLocation() = 0;

Q_SIGNALS:
    void located(Coordinate coordinate);
    void failed();
};
