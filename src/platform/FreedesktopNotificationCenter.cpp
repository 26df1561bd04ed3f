#include "FreedesktopNotificationCenter.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace {

QDBusMessage methodCall(const QString &method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                          QStringLiteral("/org/freedesktop/Notifications"),
                                          QStringLiteral("org.freedesktop.Notifications"), method);
}

void notify(const NotificationRequest &request, bool bodyIsMarkup)
{
    QDBusMessage notify = methodCall(QStringLiteral("Notify"));
    // The identifier has no place of its own in the call, so it travels as a hint of ours.
    QVariantMap hints{{QStringLiteral("x-pelmora-id"), request.identifier}};
    if (request.defaultSound)
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    const uint replacesNone = 0;
    const int serverDefaultTimeout = -1;
    // A server that takes markup would read "&" and "<" in a place name as markup.
    const QString body = bodyIsMarkup ? request.body.toHtmlEscaped() : request.body;
    notify << QStringLiteral("Pelmora") << replacesNone << QString() << request.title << body << QStringList()
           << hints << serverDefaultTimeout;
    QDBusConnection::sessionBus().send(notify);
}

} // namespace

void FreedesktopNotificationCenter::add(const NotificationRequest &request)
{
    // Plain messages, answered later: an interface object would first ask the service to describe
    // itself, and block. Whether the body is markup depends on the server, so it is asked first.
    auto *capabilities =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(methodCall(QStringLiteral("GetCapabilities"))));
    QObject::connect(capabilities, &QDBusPendingCallWatcher::finished, capabilities,
                     [request](QDBusPendingCallWatcher *call) {
                         const QDBusPendingReply<QStringList> reply = *call;
                         notify(request, reply.isValid() && reply.value().contains(QStringLiteral("body-markup")));
                         call->deleteLater();
                     });
}
