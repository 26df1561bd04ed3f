#pragma once

#include "WindowSystem.h"

// Where there is no X11 window manager to ask: no panels, no compositor, and windows keep what
// Qt gives them. The layer runs when told so (on the offscreen platform, where nothing is seen).
class NullWindowSystem : public WindowSystem
{
public:
    explicit NullWindowSystem(bool layerAvailable);

    bool layerAvailable() const override;
    bool compositing() const override;
    void watchCompositing(QObject *receiver, std::function<void()> changed) override;
    void setKind(WId window, Kind kind) override;
    void raise(WId window) override;
    void keepAboveDesktops(WId window) override;
    void setInputRegion(WId window, const QRegion &region) override;
    QRect workArea(const QScreen &screen) const override;

private:
    bool m_layerAvailable;
};
