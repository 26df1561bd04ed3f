#pragma once

#include <QString>

// One notification, shown at once.
struct NotificationRequest
{
    QString identifier;
    QString title;
    QString body;
    bool defaultSound = false;
};

// The desktop's notifications.
class NotificationCenter
{
public:
    virtual ~NotificationCenter() = default;

    // Asks to show alerts with sound; the answer is not waited for.
    virtual void requestAuthorization() = 0;
    // Posts the notification without waiting for the desktop's answer.
    virtual void add(const NotificationRequest &request) = 0;
};
