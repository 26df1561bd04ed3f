/*
 * Wraps a Qt Positioning source, preferring the geoclue2 plugin, and turns each single-update
 * request into a located or failed signal.
 */
#include "GeoClueLocationSource.h"

#include <QGeoPositionInfoSource>
#include <QTimer>

GeoClueLocationSource::GeoClueLocationSource(std::chrono::milliseconds timeout, QObject *parent)
    : LocationSource(parent)
    , m_timeout(timeout)
{
    m_source = QGeoPositionInfoSource::createSource(QStringLiteral("geoclue2"),
                                                    {{QStringLiteral("desktopId"), QStringLiteral("pelmora")}}, this);
    // Without geoclue2 the platform's default source is tried; with neither, every request fails.
    if (!m_source)
        m_source = QGeoPositionInfoSource::createDefaultSource(this);
    if (!m_source)
        return;
    m_source->setPreferredPositioningMethods(QGeoPositionInfoSource::NonSatellitePositioningMethods);
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo &info) {
        const QGeoCoordinate c = info.coordinate();
        // An update without a valid coordinate counts as a failure.
        if (c.isValid())
            Q_EMIT located({c.latitude(), c.longitude()});
        else
            Q_EMIT failed();
    });
    // A timeout arrives here too, so a request always ends.
    connect(m_source, &QGeoPositionInfoSource::errorOccurred, this, [this] { Q_EMIT failed(); });
}

void GeoClueLocationSource::requestLocation()
{
    if (!m_source) {
        // Deferred to the event loop so that failed is never emitted inside requestLocation,
        // before the caller's code after the call has run.
        QTimer::singleShot(0, this, [this] { Q_EMIT failed(); });
        return;
    }
    m_source->requestUpdate(int(m_timeout.count()));
}
