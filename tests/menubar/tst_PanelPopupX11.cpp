#include "UiFixture.h"
#include "FakeWindowSystem.h"
#include "XTestClient.h"
#include "menubar/MenuPanel.h"
#include "menubar/PanelPopup.h"
#include "platform/Platform.h"
#include "platform/WindowSystem.h"
#include "views/Symbols.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QSystemTrayIcon>

// On the private X server of tests/run-under-x11, with openbox: monitors LEFT (1920 wide, the
// primary) and RIGHT (1080 wide) side by side, and a tray (trayer) 24 high at the bottom right of
// LEFT that reserves its strip.
class TestPanelPopupX11 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X server");
        QVERIFY(XTestClient().waitForWindowManager());
        const QString trayer = QStandardPaths::findExecutable(u"trayer"_qs);
        QVERIFY2(!trayer.isEmpty(), "trayer is not installed (scripts/install-deps)");
        m_tray.start(trayer, {u"--edge"_qs, u"bottom"_qs, u"--align"_qs, u"right"_qs, u"--height"_qs, u"24"_qs,
                              u"--widthtype"_qs, u"request"_qs, u"--SetDockType"_qs, u"true"_qs,
                              u"--SetPartialStrut"_qs, u"true"_qs, u"--transparent"_qs, u"false"_qs,
                              u"--monitor"_qs, u"primary"_qs});
        QVERIFY(m_tray.waitForStarted());
        QTRY_VERIFY(QSystemTrayIcon::isSystemTrayAvailable());
    }

    void cleanupTestCase()
    {
        if (m_tray.state() == QProcess::NotRunning)
            return;
        m_tray.terminate();
        m_tray.waitForFinished();
    }

    // A click on the tray icon opens the panel at it, inside the work area of its screen; a click
    // on the desktop closes it.
    void aClickOnTheTrayIconOpensThePanel()
    {
        UiFixture ui;
        Platform::setWindowSystem(WindowSystem::forThisSession());
        QAction action;
        const PanelActions actions{&action, &action, &action, &action, &action, &action, &action};
        PanelPopup popup(ui.model(), ui.settings(), actions);
        QCOMPARE(popup.windowType(), Qt::Popup);

        QSystemTrayIcon icon(Symbols::icon(u"cloud.rain"_qs));
        connect(&icon, &QSystemTrayIcon::activated, &popup, [&](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                popup.openFrom(icon);
        });
        icon.show();
        QTRY_VERIFY(icon.geometry().isValid() && icon.geometry().y() >= 1000);
        const QRect iconGeometry = icon.geometry();

        XTestClient pointer;
        pointer.click(iconGeometry.center());
        QTRY_VERIFY(popup.isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(&popup));

        QScreen *screen = QGuiApplication::screenAt(iconGeometry.center());
        QVERIFY(screen);
        const QRect workArea = Platform::windowSystem().workArea(*screen);
        QCOMPARE(workArea, QRect(0, 0, 1920, 1080 - 24));
        QVERIFY2(workArea.adjusted(8, 8, -8, -8).contains(popup.frameGeometry()),
                 qPrintable(u"%1,%2 %3×%4"_qs.arg(popup.x()).arg(popup.y()).arg(popup.width()).arg(popup.height())));
        // The tray is at the bottom: the panel rises above the icon.
        QVERIFY(popup.frameGeometry().bottom() < iconGeometry.top());
        QCOMPARE(popup.width(), MenuPanel::panelWidth);

        pointer.click({600, 300});
        QTRY_VERIFY(!popup.isVisible());
    }

    // Where popups cannot hold the pointer, the panel is a tool window that goes away when another
    // program takes the focus.
    void theToolWindowClosesWhenTheApplicationIsLeft()
    {
        UiFixture ui;
        ui.fakes.windows->popupGrab = false;
        QAction action;
        const PanelActions actions{&action, &action, &action, &action, &action, &action, &action};
        PanelPopup popup(ui.model(), ui.settings(), actions);
        QCOMPARE(popup.windowType(), Qt::Tool);
        popup.openAt(QRect(), QPoint(600, 20));
        QVERIFY(QTest::qWaitForWindowActive(&popup));
        QCOMPARE(popup.pos(), QPoint(600 - MenuPanel::panelWidth / 2, 20));

        XTestClient other;
        QVERIFY(other.focusOwnWindow());
        QTRY_VERIFY(!popup.isVisible());
    }

private:
    QProcess m_tray;
};

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestPanelPopupX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PanelPopupX11.moc"
