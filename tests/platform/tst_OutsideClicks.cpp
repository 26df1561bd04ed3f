/*
 * Checks on an X server that every handler installed on a DeactivationClickMonitor runs once each
 * time the application loses activation to another program's window, and that a handler removed by
 * its token runs no more.
 */
#include "TestSupport.h"
#include "X11Test.h"
#include "platform/DeactivationClickMonitor.h"

#include <QApplication>
#include <QWidget>


// On the private X server of tests/run-under-x11. Where raw events are missing, the application
// losing activation stands for a click elsewhere.
class TestOutsideClicks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        PELMORA_INIT_X11_TEST();
    }

    void losingActivationReports()
    {
        DeactivationClickMonitor monitor;
        XTestClient otherProgram;
        QWidget window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Gives the window focus through the other client and waits until Qt reports the
        // application active, so the next loss of focus is a real change of state.
        const auto activate = [&] {
            otherProgram.focus(uint(window.winId()));
            QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);
        };
        activate();

        int first = 0;
        int second = 0;
        const auto token = monitor.install([&] { ++first; });
        // This handler's token is not kept, so it stays installed for the whole test.
        monitor.install([&] { ++second; });
        QVERIFY(otherProgram.focusOwnWindow());
        QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationInactive);
        QCOMPARE(first, 1);
        QCOMPARE(second, 1);

        // A removed handler hears nothing more.
        monitor.remove(token);
        activate();
        QVERIFY(otherProgram.focusOwnWindow());
        QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationInactive);
        QCOMPARE(first, 1);
        QCOMPARE(second, 2);
    }
};

PELMORA_X11_TEST_MAIN(QApplication, TestOutsideClicks)

#include "tst_OutsideClicks.moc"
