#pragma once

#include "platform/WindowSystem.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QScreen>
#include <QString>

// A window system as a test sets it (work areas per screen, a compositor or none, the layer
// available or not) that keeps what the desktop layer asked of it.
class FakeWindowSystem : public WindowSystem
{
public:
    bool layerAvailable() const override { return available; }
    bool compositing() const override { return compositor; }
    void watchCompositing(QObject *receiver, std::function<void()> changed) override
    {
        compositingWatchers.append({receiver, std::move(changed)});
    }
    void setKind(WId window, Kind kind) override { kinds.insert(window, kind); }
    void raise(WId window) override { raised.append(window); }
    void keepAboveDesktops(WId window) override { keptAbove.append(window); }
    void setInputRegion(WId window, const QRegion &region) override { inputRegions.insert(window, region); }
    QRect workArea(const QScreen &screen) const override { return workAreas.value(screen.name(), screen.geometry()); }
    bool popupsTakePointer() const override { return popupGrab; }

    bool available = true;
    bool compositor = true;
    bool popupGrab = false;
    // By screen name; a screen not listed has no panel.
    QHash<QString, QRect> workAreas;

    // Starts or stops the compositor and tells the watchers.
    void setCompositor(bool on)
    {
        compositor = on;
        const auto watchers = compositingWatchers;
        for (const auto &[receiver, changed] : watchers) {
            if (receiver)
                changed();
        }
    }

    QHash<WId, Kind> kinds;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> compositingWatchers;
    QList<WId> keptAbove;
    // Every raise, in order.
    QList<WId> raised;
    // The latest region of each window.
    QHash<WId, QRegion> inputRegions;
};
