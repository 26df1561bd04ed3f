#pragma once

#include "LocationSource.h"

#include <chrono>

class QGeoPositionInfoSource;

// The location through Qt Positioning, which asks GeoClue2 on Linux. City-level accuracy is
// plenty for weather.
class GeoClueLocationSource : public LocationSource
{
    Q_OBJECT

public:
    explicit GeoClueLocationSource(std::chrono::milliseconds timeout = std::chrono::seconds(30),
                                   QObject *parent = nullptr);

    // GeoClue asks the user through its own agent when a request is made.
    void requestPermission() override {}
    void requestLocation() override;

private:
    QGeoPositionInfoSource *m_source = nullptr;
    std::chrono::milliseconds m_timeout;
};
