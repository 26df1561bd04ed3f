/*
 * Reports an outside click whenever the application stops being active while watching is on.
 */
#include "DeactivationClickMonitor.h"

#include <QGuiApplication>

DeactivationClickMonitor::~DeactivationClickMonitor()
{
    QObject::disconnect(m_connection);
}

void DeactivationClickMonitor::setWatching(bool on)
{
    // Dropped first so that repeated calls never leave two connections.
    QObject::disconnect(m_connection);
    if (!on)
        return;
    m_connection = QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, qGuiApp, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            report();
    });
}
