#pragma once

#include "model/DesktopLayer.h"

#include <QObject>
#include <QStringList>

// A desktop layer that notes each call, with a live desktop that is on between its start and
// stop and that tells its watchers when it turns.
class RecordingDesktopLayer : public QObject, public DesktopLayer
{
    Q_OBJECT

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
        turn(false);
    }
    bool liveDesktopOn() const override { return live; }
    void startLiveDesktop() override
    {
        calls.append(QStringLiteral("startLiveDesktop"));
        turn(true);
    }
    QMetaObject::Connection watchLiveDesktop(QObject *receiver, std::function<void()> onChange) override
    {
        return connect(this, &RecordingDesktopLayer::liveDesktopTurned, receiver, std::move(onChange));
    }
    void restoreMainWindow() override { calls.append(QStringLiteral("restoreMainWindow")); }
    void wallpaperOnly() override { calls.append(QStringLiteral("wallpaperOnly")); }
    void setViewMode(int mode) override { calls.append(QStringLiteral("setViewMode(%1)").arg(mode)); }
    void enterWallpaperMode() override { calls.append(QStringLiteral("enterWallpaperMode")); }

    QStringList calls;
    bool live = false;

Q_SIGNALS:
    void liveDesktopTurned();

private:
    void turn(bool on)
    {
        if (live == on)
            return;
        live = on;
        Q_EMIT liveDesktopTurned();
    }
};
