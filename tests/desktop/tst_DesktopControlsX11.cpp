#include "UiFixture.h"
#include "X11Test.h"
#include "desktop/DesktopLink.h"
#include "desktop/LayerWindow.h"
#include "desktop/LiveDesktop.h"
#include "desktop/Quiet.h"
#include "desktop/SessionDesktopLayer.h"
#include "desktop/WallpaperMenu.h"
#include "model/WeatherModel.h"
#include "platform/Platform.h"
#include "platform/x11/X11WindowSystem.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolTip>

namespace {

QPoint centreOf(const QWidget &widget)
{
    return widget.mapToGlobal(widget.rect().center());
}

} // namespace

// The desktop layer's buttons under the pointer, as a user meets them: on the private X server of
// tests/run-under-x11 (monitors LEFT 1920 and RIGHT 1080 wide, side by side, with openbox). The
// layer's windows never become the active window.
class TestDesktopControlsX11 : public QObject
{
    Q_OBJECT

    std::unique_ptr<UiFixture> m_ui;
    QAction m_anotherWallpaper;
    // The live desktop hides it; never shown here.
    QWidget m_mainWindow;
    SessionDesktopLayer *m_layer = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        PELMORA_INIT_X11_TEST();
    }

    void init()
    {
        m_ui = std::make_unique<UiFixture>();
        Platform::setWindowSystem(std::make_unique<X11WindowSystem>());
        QVERIFY(Platform::windowSystem().layerAvailable());
        auto layer = std::make_unique<SessionDesktopLayer>(m_ui->model(), DesktopActions{nullptr, nullptr, &m_anotherWallpaper},
                                                           m_mainWindow);
        m_layer = layer.get();
        DesktopLayer::install(std::move(layer));
        m_ui->showPicture();
    }

    void cleanup()
    {
        DesktopLayer::install(std::make_unique<DesktopLayer>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_ui.reset();
    }

    // The info bar's buttons show their help under the pointer.
    void helpShowsOnTheBarsButtons()
    {
        m_ui->settings().setValue(Keys::wallpaperActive, true);
        m_layer->link().show();
        LayerWindow *bar = m_layer->link().windows().constFirst();
        QVERIFY(QTest::qWaitForWindowExposed(bar));
        QVERIFY(!bar->isActiveWindow());

        XTestClient pointer;
        const QWidget *wave = UiFixture::child<QWidget>(*bar, u"barWaveButton"_qs);
        pointer.moveTo(centreOf(*wave) - QPoint(2, 0));
        pointer.moveTo(centreOf(*wave));
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), u"Another wallpaper"_qs);
        QVERIFY(!bar->isActiveWindow());
        pointer.moveTo({900, 300});
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    // The live desktop's wallpaper menu button, raised by the pointer, rests again once its menu
    // has closed with the pointer elsewhere.
    void theMenuButtonRestsOnceItsMenuHasGone()
    {
        m_layer->live().start();
        LayerWindow *buttonBar = m_layer->live().windows().at(1);
        QVERIFY(QTest::qWaitForWindowExposed(buttonBar));
        auto *menuButton = UiFixture::child<WallpaperMenu>(*buttonBar, u"wallpaperMenu"_qs);
        const Quiet *quiet = menuButton->findChild<Quiet *>();
        QVERIFY(quiet);
        QCOMPARE(quiet->target(), Quiet::restingOpacity);

        XTestClient pointer;
        pointer.moveTo(centreOf(*menuButton) - QPoint(2, 0));
        pointer.moveTo(centreOf(*menuButton));
        QTRY_COMPARE(quiet->target(), 1.0);
        pointer.click(centreOf(*menuButton));
        QTRY_VERIFY(menuButton->menu()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(menuButton->menu()));
        // A click on the desktop beside the menu closes it.
        pointer.click({900, 300});
        QTRY_VERIFY(!menuButton->menu()->isVisible());
        QTRY_COMPARE(quiet->target(), Quiet::restingOpacity);
        m_layer->live().stop(false);
    }
};

PELMORA_X11_TEST_MAIN(QApplication, TestDesktopControlsX11)

#include "tst_DesktopControlsX11.moc"
