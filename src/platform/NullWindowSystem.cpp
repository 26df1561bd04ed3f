/*
 * Implements the window-system interface as no-ops: window calls are ignored, compositing is never
 * on or watched, and the constructor's flag alone decides whether the layer runs.
 */
#include "NullWindowSystem.h"

#include <QScreen>

NullWindowSystem::NullWindowSystem(bool layerAvailable)
    : m_layerAvailable(layerAvailable)
{
}

bool NullWindowSystem::layerAvailable() const { return m_layerAvailable; }

bool NullWindowSystem::compositing() const { return false; }

void NullWindowSystem::watchCompositing(QObject *, std::function<void()>) {}

void NullWindowSystem::setKind(WId, Kind) {}

void NullWindowSystem::raise(WId) {}

void NullWindowSystem::keepAboveDesktops(WId) {}

void NullWindowSystem::setInputRegion(WId, const QRegion &) {}

// With no panels to leave room for, a screen's work area is its whole geometry.
QRect NullWindowSystem::workArea(const QScreen &screen) const { return screen.geometry(); }
