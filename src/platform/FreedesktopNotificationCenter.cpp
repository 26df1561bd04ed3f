#include "FreedesktopNotificationCenter.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

void FreedesktopNotificationCenter::add(const NotificationRequest &request)
{
    // A plain message, sent without waiting: an interface object would first ask the service to
    // describe itself, and block.
    QDBusMessage notify = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                                         QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"),
                                                         QStringLiteral("Notify"));
    // The identifier has no place of its own in the call, so it travels as a hint of ours.
    QVariantMap hints{{QStringLiteral("x-pelmora-id"), request.identifier}};
    if (request.defaultSound)
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    const uint replacesNone = 0;
    const int serverDefaultTimeout = -1;
    notify << QStringLiteral("Pelmora") << replacesNone << QString() << request.title << request.body
           << QStringList() << hints << serverDefaultTimeout;
    QDBusConnection::sessionBus().send(notify);
}
