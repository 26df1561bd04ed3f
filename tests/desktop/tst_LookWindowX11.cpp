#include "FakeOutsideClickMonitor.h"
#include "UiFixture.h"
#include "X11Test.h"
#include "desktop/DesktopGeometry.h"
#include "desktop/FloatingLook.h"
#include "desktop/FloatingLookWindow.h"
#include "model/WeatherModel.h"
#include "platform/Platform.h"
#include "platform/x11/XInputClickMonitor.h"

#include <QApplication>
#include <QAbstractButton>
#include <QScreen>



// On the private X server of tests/run-under-x11, with openbox: monitors LEFT (1920 wide) and
// RIGHT (1080 wide) side by side, and nothing else on the screen.
class TestLookWindowX11 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        PELMORA_INIT_X11_TEST();
    }

    void theSessionHasRawEvents()
    {
        const auto monitor = OutsideClickMonitor::forThisSession();
        QVERIFY(dynamic_cast<XInputClickMonitor *>(monitor.get()));
    }

    // A click on the bare desktop closes the window; a click in it does not.
    void aClickOutsideCloses()
    {
        UiFixture ui;
        Platform::setOutsideClickMonitor(XInputClickMonitor::connect());
        OutsideClickMonitor &monitor = Platform::outsideClickMonitor();
        XTestClient pointer;
        pointer.moveTo({900, 500});
        DesktopGeometry geometry;
        FloatingLook floating(ui.model(), geometry);
        floating.open(false);
        FloatingLookWindow *window = floating.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(monitor.installedCount(), 1);

        auto *reset = UiFixture::child<QAbstractButton>(*window, u"resetButton"_qs);
        pointer.click(reset->mapToGlobal(reset->rect().center()));
        QTRY_COMPARE(ui.settings().value(Keys::shadeText), 0.0);
        // The click's raw event stood in the monitor's socket before the fake pointer's round trip
        // came back; one pass of the event loop reads it. A report would have removed the handler.
        QCoreApplication::processEvents();
        QCOMPARE(monitor.installedCount(), 1);
        QVERIFY(floating.isOpen());

        pointer.click({1500, 150});
        QTRY_VERIFY(!floating.isOpen());
        QCOMPARE(monitor.installedCount(), 0);
    }

    void opensOnTheScreenUnderThePointer()
    {
        UiFixture ui;
        XTestClient pointer;
        DesktopGeometry geometry;
        FloatingLook floating(ui.model(), geometry);
        for (const QPoint &at : {QPoint(2400, 500), QPoint(300, 500)}) {
            pointer.moveTo(at);
            floating.open(true);
            QVERIFY(QTest::qWaitForWindowExposed(floating.window()));
            QScreen *under = QGuiApplication::screenAt(at);
            QVERIFY(under);
            QCOMPARE(floating.window()->screen(), under);
            QCOMPARE(floating.window()->x(), under->availableGeometry().x() + 30);
            floating.close();
        }
    }
};

PELMORA_X11_TEST_MAIN(QApplication, TestLookWindowX11)

#include "tst_LookWindowX11.moc"
