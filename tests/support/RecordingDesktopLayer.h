#pragma once

#include "model/DesktopLayer.h"

#include <QStringList>

// A desktop layer that notes each call, with a live desktop that is on between its start and
// stop.
class RecordingDesktopLayer : public DesktopLayer
{
public:
    // Installs a new one as the current layer.
    static RecordingDesktopLayer &install()
    {
        auto layer = std::make_unique<RecordingDesktopLayer>();
        RecordingDesktopLayer &installed = *layer;
        DesktopLayer::install(std::move(layer));
        return installed;
    }

    void showOverlays() override { calls.append(QStringLiteral("showOverlays")); }
    void hideOverlays() override { calls.append(QStringLiteral("hideOverlays")); }
    void stopLiveDesktop() override
    {
        calls.append(QStringLiteral("stopLiveDesktop"));
        live = false;
    }
    bool liveDesktopOn() const override { return live; }
    void startLiveDesktop() override
    {
        calls.append(QStringLiteral("startLiveDesktop"));
        live = true;
    }
    void restoreMainWindow() override { calls.append(QStringLiteral("restoreMainWindow")); }
    void wallpaperOnly() override { calls.append(QStringLiteral("wallpaperOnly")); }

    QStringList calls;
    bool live = false;
};
