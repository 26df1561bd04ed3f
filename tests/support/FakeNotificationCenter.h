#pragma once

#include "platform/NotificationCenter.h"

#include <QList>

// Keeps what was posted instead of showing it.
class FakeNotificationCenter : public NotificationCenter
{
public:
    void requestAuthorization() override { ++authorizationRequests; }
    void add(const NotificationRequest &request) override { added.append(request); }

    int authorizationRequests = 0;
    QList<NotificationRequest> added;
};
