/*
 * Sends a rain alert from the weather model through the freedesktop notification center and checks
 * exactly what the desktop's notification service receives over the D-Bus session bus.
 * NotificationsService stands in for that service: it is exported on a second connection under the
 * well-known name, records every Notify call, and answers GetCapabilities with a list that each
 * data row sets. The rows vary the capabilities and the place name, so the body shows whether the
 * name was escaped as markup.
 */
#include "FakeClock.h"
#include "MemorySettingsStore.h"
#include "TestSupport.h"
#include "model/WeatherModel.h"
#include "platform/FreedesktopNotificationCenter.h"
#include "platform/NotificationCenter.h"
#include "platform/Platform.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

// A desktop's notification service, reduced to keeping what it is asked to show.
class NotificationsService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // One Notify call's arguments, in the order the D-Bus method takes them.
    struct Call
    {
        QString appName;
        uint replacesId;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout;
    };
    QList<Call> calls;
    // Set by each row before the service is registered; whether it lists body-markup decides how
    // the place name is written into the body.
    QStringList capabilities;

public Q_SLOTS:
    QStringList GetCapabilities() { return capabilities; }

    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout)
    {
        calls.append({appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
        // The call count serves as the returned id, so the first notification gets 1.
        return uint(calls.size());
    }
};

// Runs on a private session bus (dbus-run-session) of its own.
class TestNotifications : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A server that takes markup in the body gets the place name escaped; any other gets it as is.
    void rainAlertReachesTheDesktop_data()
    {
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("body");
        QTest::newRow("plain text") << QStringList{u"body"_qs, u"sound"_qs} << u"Berlin"_qs
                                    << u"Rain is on the way in Berlin."_qs;
        QTest::newRow("plain text keeps & and <") << QStringList{u"body"_qs} << u"Bar & <Grill>"_qs
                                                  << u"Rain is on the way in Bar & <Grill>."_qs;
        QTest::newRow("markup") << QStringList{u"body"_qs, u"body-markup"_qs} << u"Bar & <Grill>"_qs
                                << u"Rain is on the way in Bar &amp; &lt;Grill&gt;."_qs;
    }

    void rainAlertReachesTheDesktop()
    {
        QFETCH(QStringList, capabilities);
        QFETCH(QString, place);
        QFETCH(QString, body);
        // Fails with a message instead of hanging when no session bus is available.
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus: run under dbus-run-session");
        NotificationsService service;
        service.capabilities = capabilities;
        // The service owns its name on a named connection of its own, apart from the default
        // session connection.
        QDBusConnection serviceBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("service"));
        QVERIFY(serviceBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                          QDBusConnection::ExportAllSlots));
        QVERIFY(serviceBus.registerService(QStringLiteral("org.freedesktop.Notifications")));

        const Fakes fakes = installFakes();
        Platform::setNotificationCenter(std::make_unique<FreedesktopNotificationCenter>()); // the desktop's own
        fakes.clock->set(QDateTime(QDate(2026, 6, 15), QTime(12, 0, 0, 750), Qt::UTC));
        fakes.settings->setValue(QStringLiteral("macRainAlerts"), true);
        WeatherModel model(*fakes.stored);
        model.setPlace(place);
        const QDateTime now = fakes.clock->now();
        // Slots at now, 15 minutes and 30 minutes later; the expected summary names 15 minutes,
        // the offset of the second slot.
        model.setSlots({{now, 0, 3, 10}, {now.addSecs(900), 0.4, 61, 12}, {now.addSecs(1800), 0.8, 61, 14}});
        model.checkRainAlert(model.slots());

        // QTRY_COMPARE keeps the event loop running until the D-Bus call has arrived or the wait
        // runs out.
        QTRY_COMPARE(service.calls.size(), 1);
        const NotificationsService::Call &call = service.calls[0];
        QCOMPARE(call.appName, QStringLiteral("Pelmora"));
        QCOMPARE(call.replacesId, 0u);
        QCOMPARE(call.summary, QStringLiteral("Rain in about 15 minutes"));
        QCOMPARE(call.body, body);
        QVERIFY(call.actions.isEmpty());
        QCOMPARE(call.hints.value(QStringLiteral("x-pelmora-id")).toString(), QStringLiteral("rain-1781524800"));
        QCOMPARE(call.hints.value(QStringLiteral("sound-name")).toString(), QStringLiteral("message-new-instant"));
        // -1 leaves the expiry to the notification server, as the freedesktop notification
        // specification defines.
        QCOMPARE(call.expireTimeout, -1);

        // Drops the named connection, so the next row can register the service name again.
        QDBusConnection::disconnectFromBus(QStringLiteral("service"));
    }
};

PELMORA_TEST_MAIN(QCoreApplication, TestNotifications)
#include "tst_Notifications.moc"
