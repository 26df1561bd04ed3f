#pragma once

#include "NotificationCenter.h"

// Notifications through the desktop's org.freedesktop.Notifications service on the session bus.
class FreedesktopNotificationCenter : public NotificationCenter
{
public:
    // The desktop asks nobody before showing notifications.
    void requestAuthorization() override {}
    void add(const NotificationRequest &request) override;
};
