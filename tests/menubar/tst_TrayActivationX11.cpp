#include "RecordingDesktopLayer.h"
#include "UiFixture.h"
#include "XTestClient.h"
#include "app/Application.h"
#include "app/TrayLabel.h"
#include "menubar/MenuPanel.h"
#include "menubar/PanelPopup.h"
#include "platform/Platform.h"
#include "platform/WindowSystem.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QProcess>

#include <cstdio>

// The host's watcher, where a tray icon that speaks StatusNotifierItem registers its bus name:
// this program run with "--watcher", in a process of its own as a host is. It writes "ready" once
// it holds the watcher's name, then the name of each item that registers, a line each.
class Watcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    // A host (the bar) shows the items.
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered CONSTANT)

public:
    bool hostRegistered() const { return true; }

    static int run(int argc, char **argv)
    {
        QCoreApplication app(argc, argv);
        Watcher watcher;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.registerObject(u"/StatusNotifierWatcher"_qs, &watcher,
                                QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportAllProperties)
            || !bus.registerService(u"org.kde.StatusNotifierWatcher"_qs))
            return 1;
        say("ready");
        return QCoreApplication::exec();
    }

public Q_SLOTS:
    Q_SCRIPTABLE void RegisterStatusNotifierItem(const QString &service) { say(service.toUtf8()); }

private:
    static void say(const QByteArray &line)
    {
        std::fputs((line + '\n').constData(), stdout);
        std::fflush(stdout);
    }
};

// A tray that speaks StatusNotifierItem, as Plasma's, XFCE's and sway's bars do, on the private
// X server of tests/run-under-x11 (monitors LEFT, 1920 wide, and RIGHT, 1080 wide, side by side,
// 1080 high) and a session bus of the test's own: the host tells no icon geometry, and sends the
// point of each click with the activation.
class TestTrayActivationX11 : public QObject
{
    Q_OBJECT

    QProcess m_watcher;
    // The bus name the tray icon registered.
    QString m_item;

    // The next line the watcher writes.
    QByteArray watcherSays()
    {
        while (!m_watcher.canReadLine() && m_watcher.waitForReadyRead(10000)) {
        }
        return m_watcher.readLine().trimmed();
    }

    // The host's click on the icon at `point` (root pixels).
    void activate(QPoint point)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(m_item, u"/StatusNotifierItem"_qs,
                                                           u"org.kde.StatusNotifierItem"_qs, u"Activate"_qs);
        call << point.x() << point.y();
        // Not waited for: the item answers on this very thread.
        QDBusConnection::sessionBus().asyncCall(call);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X server");
        QVERIFY(XTestClient().waitForWindowManager());
        // The host's watcher, before the tray icon is made: Qt then speaks StatusNotifierItem.
        m_watcher.start(QCoreApplication::applicationFilePath(), {u"--watcher"_qs});
        QCOMPARE(watcherSays(), QByteArray("ready"));
    }

    void cleanupTestCase()
    {
        m_watcher.kill();
        m_watcher.waitForFinished();
    }

    // The panel opens where the host says the icon was clicked, wherever the pointer is; a
    // host that sends no point (the origin) leaves the pointer to place it.
    void thePanelOpensAtTheHostsPoint()
    {
        UiFixture ui;
        Platform::setWindowSystem(WindowSystem::forThisSession());
        RecordingDesktopLayer::install();
        Application app(ui.model(), *ui.fakes.stored, {true, {}, [] { return true; }});
        QSignalSpy launched(&app, &Application::launched);
        PanelPopup &popup = app.panel();
        QVERIFY(!app.tray().icon().geometry().isValid());
        m_item = QString::fromUtf8(watcherSays());
        QVERIFY(m_item.startsWith(u':'));

        XTestClient pointer;
        pointer.moveTo({200, 700});
        // In the upper half of LEFT the panel drops below the point, centred on it.
        activate({1500, 300});
        QTRY_VERIFY(popup.isVisible());
        QCOMPARE(popup.pos(), QPoint(1500 - MenuPanel::panelWidth / 2, 300));
        activate({1500, 300});
        QTRY_VERIFY(!popup.isVisible());

        // In the lower half of RIGHT it rises above it.
        activate({2400, 1000});
        QTRY_VERIFY(popup.isVisible());
        QCOMPARE(popup.frameGeometry().bottom() + 1, 1000);
        QCOMPARE(popup.x(), 2400 - MenuPanel::panelWidth / 2);
        activate({2400, 1000});
        QTRY_VERIFY(!popup.isVisible());

        activate({0, 0});
        QTRY_VERIFY(popup.isVisible());
        QCOMPARE(popup.pos(), QPoint(200 - MenuPanel::panelWidth / 2, 700 - popup.height()));
        popup.hide();

        QVERIFY(!launched.isEmpty() || launched.wait());
        DesktopLayer::install(nullptr);
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--watcher") == 0)
        return Watcher::run(argc, argv);
    prepareTestEnvironment();
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestTrayActivationX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_TrayActivationX11.moc"
