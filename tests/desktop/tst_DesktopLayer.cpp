#include "FakeDesktopPictures.h"
#include "FakeScreens.h"
#include "FakeWindowSystem.h"
#include "MemorySettingsStore.h"
#include "UiFixture.h"
#include "desktop/BarWaveButton.h"
#include "desktop/CornerLogo.h"
#include "desktop/DesktopLink.h"
#include "desktop/FloatingLook.h"
#include "desktop/FloatingLookWindow.h"
#include "desktop/InfoBar.h"
#include "desktop/LayerWindow.h"
#include "desktop/LiveDesktop.h"
#include "desktop/SessionDesktopLayer.h"
#include "desktop/WallpaperMenu.h"
#include "display/Colors.h"
#include "model/WeatherModel.h"
#include "pictures/WallpaperController.h"
#include "pictures/WallpaperFiles.h"
#include "views/LineLabel.h"
#include "views/LookButton.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryFile>
#include <QTimer>

#include <functional>
#include <tuple>

namespace {

// The two screens of the offscreen platform this test runs on (see main): LEFT, primary, with a
// panel of 48 along its bottom, and RIGHT with none.
const QRect leftFrame(0, 0, 1920, 1080);
const QRect leftWork(0, 0, 1920, 1032);
const QRect rightFrame(1920, 0, 1280, 1024);
// The overlays with the info bar hidden.
const QStringList markedOverlays{u"dockShadeWindow 0,862 1920x218"_qs, u"cornerMarkWindow 18,962 52x52"_qs,
                        u"cornerMarkWindow 1938,954 52x52"_qs};

// "name rect" of each window, in order.
QStringList described(const QList<LayerWindow *> &windows)
{
    QStringList lines;
    for (const LayerWindow *window : windows)
        lines.append(window->objectName() + u' ' + rectText(window->geometry()));
    return lines;
}

// A menu's items as shown: their texts, "—" for a divider.
QStringList itemsOf(const QMenu &menu)
{
    QStringList items;
    const auto actions = menu.actions();
    for (const QAction *action : actions) {
        if (action->isVisible())
            items.append(action->isSeparator() ? u"—"_qs : action->text());
    }
    return items;
}

// Lets the event loop run until work queued now, and what it queues in turn, `turns` deep, is done.
bool afterTurns(int turns)
{
    bool done = false;
    std::function<void(int)> queue = [&](int left) {
        QTimer::singleShot(0, [&, left] {
            if (left > 1)
                queue(left - 1);
            else
                done = true;
        });
    };
    queue(turns);
    return QTest::qWaitFor([&] { return done; });
}

QAction *item(const QMenu &menu, const QString &name)
{
    return UiFixture::child<QAction>(menu, name);
}

// The main window as the application makes it, not shown yet.
std::unique_ptr<QWidget> mainWindow()
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(u"Pelmora"_qs);
    window->setGeometry(200, 150, 1280, 800);
    return window;
}

// The desktop layer over the fakes, with the application's actions as test actions: those of
// the live desktop run on the layer, the others are only counted.
struct Layer
{
    UiFixture ui;
    QAction openMainWindow;
    QAction openSettings;
    QAction anotherWallpaper;
    QAction fullScreen;
    QAction wallpaperOnly;
    QAction wallpaperOff;
    const std::unique_ptr<QWidget> main = mainWindow();
    SessionDesktopLayer *layer = nullptr;

    explicit Layer(bool available = true, bool compositor = true)
    {
        ui.fakes.windows->available = available;
        ui.fakes.windows->compositor = compositor;
        ui.fakes.windows->workAreas.insert(u"LEFT"_qs, leftWork);
        ui.fakes.screens->screens = {{u"RIGHT"_qs, rightFrame, 1.0}, {u"LEFT"_qs, leftFrame, 1.0}};
        auto installed = std::make_unique<SessionDesktopLayer>(
            ui.model(), DesktopActions{&openMainWindow, &openSettings, &anotherWallpaper, &fullScreen, &wallpaperOnly,
                                       &wallpaperOff},
            *main);
        layer = installed.get();
        DesktopLayer::install(std::move(installed));
        QObject::connect(&fullScreen, &QAction::triggered, [this] { live().start(); });
        QObject::connect(&wallpaperOnly, &QAction::triggered, [this] { link().wallpaperOnly(); });
        QObject::connect(&openMainWindow, &QAction::triggered, [this] { layer->live().restoreMainWindow(); });
    }

    ~Layer()
    {
        DesktopLayer::install(std::make_unique<DesktopLayer>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    LiveDesktop &live() const { return layer->live(); }
    DesktopLink &link() const { return layer->link(); }
    FakeWindowSystem &windows() const { return *ui.fakes.windows; }
    StoredSettings &settings() const { return ui.settings(); }
    void set(const StoredSettings::BoolKey &key, bool value) const { settings().setValue(key, value); }
};

} // namespace

class TestDesktopLayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(QGuiApplication::primaryScreen()->name(), u"LEFT"_qs);
    }

    // Per screen, a desktop window filling it and a button bar in the corner of its work area.
    // The desktop windows take every click on their area from their view and from the
    // environment's desktop beneath, and are kept above it; the bars take clicks on their
    // buttons only.
    void liveDesktopWindowsPerScreen()
    {
        Layer layer;
        QSignalSpy isOn(&layer.live(), &LiveDesktop::isOnChanged);
        layer.live().start();
        QVERIFY(layer.live().isOn());
        QCOMPARE(isOn.size(), 1);

        const QList<LayerWindow *> windows = layer.live().windows();
        const QStringList order{u"liveDesktopWindow "_qs + rectText(leftFrame), u"liveButtonBar 44,962 340x52"_qs,
                                u"liveDesktopWindow "_qs + rectText(rightFrame), u"liveButtonBar 1964,954 340x52"_qs};
        QCOMPARE(described(windows), order);
        for (LayerWindow *window : windows) {
            const bool desktop = window->objectName() == u"liveDesktopWindow";
            const WId id = window->winId();
            QVERIFY(window->isVisible());
            QCOMPARE(layer.windows().kinds.value(id), desktop ? WindowSystem::Kind::Desktop : WindowSystem::Kind::Overlay);
            QVERIFY(!(window->windowFlags() & Qt::WindowTransparentForInput));
            QCOMPARE(bool(window->windowFlags() & Qt::WindowStaysOnBottomHint), !desktop);
            QCOMPARE(bool(window->windowFlags() & Qt::WindowDoesNotAcceptFocus), desktop);
            QCOMPARE(window->view()->testAttribute(Qt::WA_TransparentForMouseEvents), desktop);
            QCOMPARE(layer.windows().keptAbove.contains(id), desktop);
            // The whole desktop window, the bar's buttons.
            QCOMPARE(layer.windows().inputRegions.contains(id), !desktop);
            if (!desktop)
                QVERIFY(!layer.windows().inputRegions.value(id).isEmpty());
            QCOMPARE(window->windowType(), Qt::Window);
        }
        // Each raised as it came, so the bars lie over the desktop windows.
        QList<WId> built;
        for (LayerWindow *window : windows)
            built.append(window->winId());
        QCOMPARE(layer.windows().raised, built);

        // Built again from the screens present.
        layer.live().start();
        QCOMPARE(described(layer.live().windows()), order);
        layer.live().stop(false);
        QVERIFY(layer.live().windows().isEmpty());
        QVERIFY(!layer.live().isOn());
    }

    // The tray panel follows the live desktop through the layer while it is open, and no longer.
    void watchersHearTheLiveDesktopTurn()
    {
        Layer layer;
        auto watcher = std::make_unique<QObject>();
        int turns = 0;
        DesktopLayer::current().watchLiveDesktop(watcher.get(), [&turns] { ++turns; });
        layer.live().start();
        QCOMPARE(turns, 1);
        layer.live().stop(false);
        QCOMPARE(turns, 2);
        watcher.reset();
        layer.live().start();
        QCOMPARE(turns, 2);
    }

    void mainWindowHiddenAndBack()
    {
        Layer layer;
        QWidget *main = layer.main.get();
        main->show();
        const QRect first = main->geometry();
        layer.live().start();
        QVERIFY(!main->isVisible());
        QCOMPARE(layer.live().hiddenMainWindow(), main);

        layer.live().stop(true);
        QVERIFY(!main->isVisible());
        // Moved meanwhile, shown by someone else and hidden again: the first place is kept.
        main->setGeometry(first.translated(300, 100));
        main->show();
        layer.live().hideMainWindow();
        QVERIFY(!main->isVisible());
        QCOMPARE(layer.live().savedGeometry(), std::optional(first));

        layer.live().restoreMainWindow();
        QVERIFY(main->isVisible());
        QCOMPARE(main->geometry(), first);
        QVERIFY(!layer.live().hiddenMainWindow());
        QVERIFY(!layer.live().savedGeometry());

        // Off again with the window brought back.
        layer.live().start();
        QVERIFY(!main->isVisible());
        layer.live().stop(false);
        QVERIFY(main->isVisible());
        QCOMPARE(main->geometry(), first);
    }

    void onlyTheMainWindowIsHidden_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("width");
        QTest::addColumn<Qt::WindowFlags>("flags");
        QTest::newRow("700 wide") << u"Pelmora"_qs << 700 << Qt::WindowFlags();
        QTest::newRow("another title") << u"Settings"_qs << 1280 << Qt::WindowFlags();
        QTest::newRow("a frameless panel") << u"Pelmora"_qs << 1280 << Qt::WindowFlags(Qt::FramelessWindowHint);
        QTest::newRow("a tool window") << u"Pelmora"_qs << 1280 << Qt::WindowFlags(Qt::Tool);
    }

    void onlyTheMainWindowIsHidden()
    {
        QFETCH(QString, title);
        QFETCH(int, width);
        QFETCH(Qt::WindowFlags, flags);
        Layer layer;
        QWidget *window = layer.main.get();
        window->setWindowTitle(title);
        window->resize(width, 800);
        window->setWindowFlags(window->windowFlags() | flags);
        window->show();
        layer.live().start();
        QVERIFY(window->isVisible());
        // Nor when asked again.
        layer.live().hideMainWindow();
        QVERIFY(window->isVisible());
    }

    // A closed main window stays closed through the live desktop.
    void aClosedMainWindowIsNotOpened()
    {
        Layer layer;
        const QWidget *main = layer.main.get();
        layer.live().start();
        layer.live().stop(false);
        QVERIFY(!main->isVisible());
    }

    void marks()
    {
        Layer layer;
        layer.live().start();
        LiveDesktop &live = layer.live();
        DesktopGeometry &geometry = layer.layer->geometry();

        live.mark(QRect(48, 900, 40, 40), leftFrame);
        LayerWindow *mark = live.markWindow(leftFrame);
        QVERIFY(mark);
        QCOMPARE(mark->geometry(), QRect(48, 900, 40, 40));
        QVERIFY(QTest::qWaitForWindowExposed(mark));
        QCOMPARE(mark->view()->size(), QSize(40, 40));
        // A click on it opens the main window; the live desktop stays.
        QSignalSpy opened(&layer.openMainWindow, &QAction::triggered);
        QTest::mouseClick(mark->view(), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        QVERIFY(live.isOn());
        QCOMPARE(geometry.markTop, std::optional(900));
        QCOMPARE(layer.windows().kinds.value(mark->winId()), WindowSystem::Kind::Overlay);

        // Another report for the screen moves it.
        live.mark(QRect(48, 880, 40, 40), rightFrame);
        live.mark(QRect(60, 870, 40, 40), leftFrame);
        QCOMPARE(live.markWindow(leftFrame), mark);
        QCOMPARE(mark->geometry(), QRect(60, 870, 40, 40));
        QCOMPARE(live.markCount(), 2);
        QCOMPARE(live.markWindow(rightFrame)->geometry(), QRect(1968, 880, 40, 40));
        QCOMPARE(geometry.markTop, std::optional(870));

        // One at most 1 wide takes it away and forgets the top; a wider one brings a new one.
        live.mark(QRect(60, 870, 1, 40), leftFrame);
        QVERIFY(!live.markWindow(leftFrame));
        QCOMPARE(live.markCount(), 1);
        QCOMPARE(geometry.markTop, std::nullopt);
        live.mark(QRect(60, 870, 40, 40), leftFrame);
        QVERIFY(live.markWindow(leftFrame));

        live.stop(false);
        QCOMPARE(live.markCount(), 0);
        // Off, a report places nothing, and the mark's top stays as it was.
        live.mark(QRect(10, 10, 40, 40), leftFrame);
        QCOMPARE(live.markCount(), 0);
        QCOMPARE(geometry.markTop, std::optional(870));
    }

    // The main view's brand button places the mark a turn later. Reports still queued when the
    // live desktop stops, or sent by its windows as they go, touch nothing after it: not when it
    // is off, and not the windows of a live desktop built again meanwhile.
    void marksFollowTheMainView()
    {
        Layer layer;
        layer.ui.showPicture();
        LiveDesktop &live = layer.live();
        live.start();
        QTRY_VERIFY(live.markWindow(leftFrame) && live.markWindow(rightFrame));
        LayerWindow *desktop = live.windows().at(0);
        auto *brand = UiFixture::child<QWidget>(*desktop, u"brandButton"_qs);
        const QRect placed(brand->mapTo(desktop, QPoint(0, 0)), brand->size());
        QCOMPARE(live.markWindow(leftFrame)->geometry(), placed);
        QVERIFY(layer.layer->geometry().markTop);

        // Built again: the old windows report their brand buttons gone as they go.
        const QPointer<LayerWindow> oldMark = live.markWindow(leftFrame);
        live.start();
        QVERIFY(!oldMark || !oldMark->isVisible());
        QTRY_VERIFY(!oldMark);
        QTRY_VERIFY(live.markWindow(leftFrame) && live.markWindow(rightFrame));
        const QPointer<LayerWindow> newMark = live.markWindow(leftFrame);
        // The reports of the old windows take two turns of the event loop to arrive.
        QVERIFY(afterTurns(3));
        QCOMPARE(live.markWindow(leftFrame), newMark.data());
        QCOMPARE(newMark->geometry(), placed);
        QCOMPARE(live.markCount(), 2);
        // The top of the mark placed last.
        const std::optional<int> top = layer.layer->geometry().markTop;
        QVERIFY(top == placed.y() || top == live.markWindow(rightFrame)->geometry().y());

        // Gone from view: a report of nothing is on its way when the live desktop stops.
        UiFixture::child<QWidget>(*live.windows().at(0), u"brandButton"_qs)->hide();
        live.stop(false);
        QVERIFY(afterTurns(3));
        QCOMPARE(live.markCount(), 0);
        QCOMPARE(layer.layer->geometry().markTop, top);
    }

    void overlaysOverTheWallpaper()
    {
        Layer layer;
        layer.set(Keys::wallpaperActive, true);
        layer.link().show();
        QCOMPARE(described(layer.link().windows()),
                 (QStringList{u"infoBarWindow 0,822 1920x258"_qs, u"infoBarWindow 1920,814 1280x210"_qs}));

        layer.set(Keys::infoBarHidden, true);
        layer.link().show();
        QCOMPARE(described(layer.link().windows()), markedOverlays);
        for (LayerWindow *window : layer.link().windows()) {
            const bool shade = window->objectName() == u"dockShadeWindow";
            QCOMPARE(bool(window->windowFlags() & Qt::WindowTransparentForInput), shade);
            QVERIFY(window->windowFlags() & Qt::WindowStaysOnBottomHint);
            QCOMPARE(layer.windows().kinds.value(window->winId()), WindowSystem::Kind::Overlay);
            QVERIFY(window->translucent());
        }

        // The live desktop takes them and the floating Look window away, and gives them back.
        layer.layer->look().open(false);
        QVERIFY(layer.layer->look().isOpen());
        layer.live().start();
        QVERIFY(layer.link().windows().isEmpty());
        QVERIFY(!layer.layer->look().isOpen());
        layer.link().show();
        QVERIFY(layer.link().windows().isEmpty());
        layer.live().stop(false);
        QCOMPARE(layer.link().windows().size(), 3);
    }

    // Overlays belong over our own wallpaper: asked for while it is off, they go.
    void noOverlaysWithoutOurWallpaper()
    {
        Layer layer;
        layer.set(Keys::wallpaperActive, true);
        layer.link().show();
        QCOMPARE(layer.link().windows().size(), 2);
        layer.set(Keys::wallpaperActive, false);
        layer.link().show();
        QVERIFY(layer.link().windows().isEmpty());
        layer.link().showInfoBar();
        layer.link().hideCornerMark();
        QVERIFY(layer.link().windows().isEmpty());
    }

    // The info bar takes clicks on its controls only, and they follow the layout.
    void infoBarClicksOnItsControls()
    {
        Layer layer;
        layer.ui.showPicture();
        layer.set(Keys::wallpaperActive, true);
        layer.link().show();
        LayerWindow *window = layer.link().windows().at(0);
        auto *bar = qobject_cast<InfoBar *>(window->view());
        QVERIFY(bar);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QRegion controls;
        for (QWidget *control : bar->controls())
            controls += QRect(control->mapTo(window, QPoint(0, 0)), control->size());
        QTRY_COMPARE(layer.windows().inputRegions.value(window->winId()), controls);
        QCOMPARE(bar->controls().size(), 5);
        QVERIFY(!controls.contains(QPoint(1500, 100)));
        // With the panel's 48 below, the content keeps 48 + 34 from the lower edge.
        QCOMPARE(bar->bottomPadding(), 82);
        const QWidget *menu = UiFixture::child<QWidget>(*bar, u"wallpaperMenu"_qs);
        QCOMPARE(menu->mapTo(window, QPoint(0, menu->height())).y(), window->height() - 82);

        // Without a picture the title row goes, and the controls move down.
        layer.ui.model().setPainting(std::nullopt);
        QTRY_VERIFY(layer.windows().inputRegions.value(window->winId()) != controls);
    }

    void infoBarShowsThePicture()
    {
        Layer layer;
        layer.ui.showPicture();
        layer.set(Keys::wallpaperActive, true);
        layer.settings().setValue(Keys::layerOpacity, 0.25);
        layer.link().show();
        auto *bar = qobject_cast<InfoBar *>(layer.link().windows().at(0)->view());
        QVERIFY(QTest::qWaitForWindowExposed(bar->window()));
        const auto *title = UiFixture::child<LineLabel>(*bar, u"infoBarTitle"_qs);
        QCOMPARE(title->text(), u"Study 7"_qs);
        // Not cut.
        QVERIFY(title->width() >= title->sizeHint().width());
        QVERIFY(UiFixture::child<QWidget>(*bar, u"infoBarPicture"_qs)->isVisibleTo(bar));
        auto *content = UiFixture::child<QWidget>(*bar, u"infoBarContent"_qs);
        QCOMPARE(static_cast<QGraphicsOpacityEffect *>(content->graphicsEffect())->opacity(), 0.25);

        layer.ui.model().setPainting(std::nullopt);
        QVERIFY(!UiFixture::child<QWidget>(*bar, u"infoBarPicture"_qs)->isVisibleTo(bar));
    }

    // The floating Look window opens on the screen of the bar it was opened from, above that
    // bar's icon: the bar over LEFT's panel is taller than RIGHT's.
    void theLookWindowOpensAboveItsBarsIcon()
    {
        Layer layer;
        layer.ui.showPicture();
        layer.set(Keys::wallpaperActive, true);
        layer.link().show();
        for (LayerWindow *window : layer.link().windows()) {
            QVERIFY(QTest::qWaitForWindowExposed(window));
            auto *icon = UiFixture::child<QWidget>(*window, u"brandButton"_qs);
            const int iconTop = window->geometry().y() + icon->mapTo(window, QPoint(0, 0)).y();
            auto *look = UiFixture::child<LookButton>(*window, u"lookButton"_qs);
            look->click();
            QVERIFY(layer.layer->look().isOpen());
            QWidget *floating = layer.layer->look().window();
            QCOMPARE(floating->screen(), window->screen());
            QCOMPARE(floating->geometry().bottom() + 1, iconTop - 32);
            QCOMPARE(floating->x(), window->screen()->geometry().x() + 30);
            QCOMPARE(layer.windows().kinds.value(floating->winId()), WindowSystem::Kind::Overlay);
            QCOMPARE(layer.windows().raised.last(), floating->winId());
            look->click();
            QVERIFY(!layer.layer->look().isOpen());
        }
    }

    void viewModes_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QVariantMap>("before");
        QTest::addColumn<bool>("liveDesktopOn");
        QTest::addColumn<QVariantMap>("after");
        QTest::addColumn<int>("shows");

        const QString mode = u"wallpaperMode"_qs;
        const QString simple = u"simpleView"_qs;
        const QString hidden = u"infoBarHidden"_qs;
        const QString pill = u"wallpaperPillHidden"_qs;
        const QString active = u"wallpaperActive"_qs;

        QTest::newRow("Complete, bar hidden, wallpaper off: settings only")
            << u"setViewMode 0"_qs << QVariantMap{{hidden, true}, {mode, true}, {simple, true}, {pill, true}} << false
            << QVariantMap{{mode, false}, {simple, false}, {hidden, false}, {pill, true}} << 0;
        QTest::newRow("Simple, bar hidden, wallpaper on: the bar back")
            << u"setViewMode 1"_qs << QVariantMap{{hidden, true}, {pill, true}, {active, true}} << false
            << QVariantMap{{mode, false}, {simple, true}, {hidden, false}, {pill, false}} << 1;
        QTest::newRow("Simple, bar shown, wallpaper on") << u"setViewMode 1"_qs << QVariantMap{{active, true}} << false
                                                         << QVariantMap{{simple, true}, {hidden, false}} << 1;
        QTest::newRow("Complete, bar shown, wallpaper off") << u"setViewMode 0"_qs << QVariantMap{{simple, true}} << false
                                                            << QVariantMap{{simple, false}} << 0;
        QTest::newRow("Complete on the live desktop") << u"setViewMode 0"_qs << QVariantMap{{active, true}} << true
                                                      << QVariantMap{{simple, false}} << 0;
        QTest::newRow("mode 2 is the Wallpaper mode") << u"setViewMode 2"_qs << QVariantMap() << false
                                                      << QVariantMap{{mode, true}, {hidden, true}, {pill, false}} << 1;
        QTest::newRow("Wallpaper mode") << u"enterWallpaperMode"_qs << QVariantMap{{pill, true}} << false
                                        << QVariantMap{{mode, true}, {hidden, true}, {pill, false}} << 1;
        QTest::newRow("Wallpaper mode on the live desktop: only the mode")
            << u"enterWallpaperMode"_qs << QVariantMap{{pill, true}} << true
            << QVariantMap{{mode, true}, {hidden, false}, {pill, true}} << 0;
        QTest::newRow("show the info bar") << u"showInfoBar"_qs << QVariantMap{{hidden, true}, {pill, true}} << false
                                           << QVariantMap{{hidden, false}, {pill, false}} << 1;
        QTest::newRow("hide the info bar") << u"hideInfoBar"_qs << QVariantMap() << false
                                           << QVariantMap{{hidden, true}} << 1;
        QTest::newRow("hide the corner mark") << u"hideCornerMark"_qs << QVariantMap() << false
                                              << QVariantMap{{pill, true}} << 1;
    }

    void viewModes()
    {
        QFETCH(QString, operation);
        QFETCH(QVariantMap, before);
        QFETCH(bool, liveDesktopOn);
        QFETCH(QVariantMap, after);
        QFETCH(int, shows);
        Layer layer;
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            layer.ui.fakes.settings->setValue(it.key(), it.value());
        if (liveDesktopOn)
            layer.live().start();
        QSignalSpy shown(&layer.link(), &DesktopLink::shown);

        DesktopLink &link = layer.link();
        if (operation.startsWith(u"setViewMode"))
            link.setViewMode(operation.back().digitValue());
        else if (operation == u"enterWallpaperMode")
            link.enterWallpaperMode();
        else if (operation == u"showInfoBar")
            link.showInfoBar();
        else if (operation == u"hideInfoBar")
            link.hideInfoBar();
        else if (operation == u"hideCornerMark")
            link.hideCornerMark();

        for (auto it = after.cbegin(); it != after.cend(); ++it)
            QCOMPARE(layer.ui.fakes.settings->boolValue(it.key(), false), it.value().toBool());
        QCOMPARE(shown.size(), shows);
        QCOMPARE(layer.live().isOn(), liveDesktopOn);
    }

    // The view switch's modes reach the layer installed.
    void theLayerAnswersTheModel()
    {
        Layer layer;
        QSignalSpy shown(&layer.link(), &DesktopLink::shown);
        layer.set(Keys::wallpaperActive, true);
        DesktopLayer::current().setViewMode(1);
        QVERIFY(layer.settings().value(Keys::simpleView));
        QCOMPARE(shown.size(), 1);
        DesktopLayer::current().showOverlays();
        QCOMPARE(layer.link().windows().size(), 2);
        DesktopLayer::current().hideOverlays();
        QVERIFY(layer.link().windows().isEmpty());
        layer.live().start();
        DesktopLayer::current().stopLiveDesktop();
        QVERIFY(!layer.live().isOn());
    }

    // From the live desktop to the wallpaper alone: the main window stays hidden, the picture
    // goes on the desktop and, once it is there, the corner mark on each screen.
    void wallpaperOnlyFromTheLiveDesktop()
    {
        Layer layer;
        layer.ui.showPicture();
        QWidget *main = layer.main.get();
        main->show();
        layer.live().start();
        QVERIFY(!main->isVisible());

        layer.link().wallpaperOnly();
        QVERIFY(!layer.live().isOn());
        QVERIFY(!main->isVisible());
        // Not yet on the desktop: nothing over the user's own picture.
        QVERIFY(layer.link().windows().isEmpty());
        QTRY_VERIFY(layer.ui.model().settings().value(Keys::wallpaperActive));
        QTRY_COMPARE(described(layer.link().windows()), markedOverlays);
        QVERIFY(layer.settings().value(Keys::wallpaperMode));
        QVERIFY(layer.ui.fakes.desktop->shown(u"LEFT"_qs));
    }

    // A set that fails leaves the overlays off.
    void noOverlaysWhenTheSetFails()
    {
        Layer layer;
        layer.ui.showPicture();
        layer.ui.fakes.desktop->failSetsOn = {u"LEFT"_qs, u"RIGHT"_qs};
        layer.link().enterWallpaperMode();
        QTRY_VERIFY(layer.ui.model().wallpaperController().isIdle());
        QVERIFY(!layer.ui.model().settings().value(Keys::wallpaperActive));
        QVERIFY(layer.link().windows().isEmpty());
        QVERIFY(layer.settings().value(Keys::wallpaperMode));
    }

    // A set whose plan is the one shown keeps its windows, their views following the new picture;
    // a plan changed on one screen builds only that screen's window again, over the ones kept.
    void aSetKeepsTheOverlaysItsPlanKeeps()
    {
        Layer layer;
        // The sets' files go with the test.
        const auto tidy = qScopeGuard([] { QDir(WallpaperFiles::folder()).removeRecursively(); });
        layer.ui.showPicture();
        QSignalSpy shown(&layer.link(), &DesktopLink::shown);
        const auto setAndWait = [&] {
            const qsizetype before = shown.size();
            layer.ui.model().setWallpaper();
            return QTest::qWaitFor([&] { return shown.size() > before; });
        };
        QVERIFY(setAndWait());
        const QList<LayerWindow *> first = layer.link().windows();
        QCOMPARE(first.size(), 2);
        const QPointer<LayerWindow> left = first.at(0), right = first.at(1);
        const QList<WId> raised = layer.windows().raised;

        QVERIFY(setAndWait());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(left && right);
        QCOMPARE(layer.link().windows(), first);
        QCOMPARE(layer.windows().raised, raised);
        QVERIFY(left->isVisible() && right->isVisible());

        // A panel appears along RIGHT's left edge: its shade comes, and its bar, planned as before, stays.
        layer.windows().workAreas.insert(u"RIGHT"_qs, rightFrame.adjusted(60, 0, 0, 0));
        QVERIFY(setAndWait());
        QCOMPARE(described(layer.link().windows()),
                 (QStringList{u"infoBarWindow 0,822 1920x258"_qs, u"dockShadeWindow 1920,0 230x1024"_qs,
                              u"infoBarWindow 1920,814 1280x210"_qs}));
        QCOMPARE(layer.link().windows().at(0), left.data());
        QCOMPARE(layer.link().windows().at(2), right.data());
        // The bar kept is raised again over the shade built after it.
        QCOMPARE(layer.windows().raised.mid(raised.size()),
                 (QList<WId>{layer.link().windows().at(1)->winId(), right->winId()}));

        // The bar hidden: the bars go, the marks and LEFT's bottom shade come.
        layer.set(Keys::infoBarHidden, true);
        QVERIFY(setAndWait());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!left && !right);
        QCOMPARE(layer.link().windows().size(), 4);
    }

    // Turned off, our wallpaper takes the live desktop and the overlays with it.
    void turningTheWallpaperOffTakesTheLayerAway()
    {
        Layer layer;
        layer.ui.showPicture();
        layer.set(Keys::wallpaperActive, true);
        layer.link().show();
        QCOMPARE(layer.link().windows().size(), 2);
        layer.ui.model().turnWallpaperOff();
        QVERIFY(layer.link().windows().isEmpty());
        layer.live().start();
        QVERIFY(layer.live().isOn());
        layer.ui.model().turnWallpaperOff();
        QVERIFY(!layer.live().isOn());
        QVERIFY(layer.link().windows().isEmpty());
        QTRY_VERIFY(layer.ui.model().wallpaperController().isIdle());
    }

    // Without a window manager that keeps desktop windows, nothing is shown and the commands
    // that would show the layer are off.
    void theLayerTurnsItselfOff()
    {
        Layer layer(false);
        layer.set(Keys::wallpaperActive, true);
        QVERIFY(!layer.fullScreen.isEnabled());
        QVERIFY(!layer.wallpaperOnly.isEnabled());
        // Their buttons tell why.
        for (const QAction *action : {&layer.fullScreen, &layer.wallpaperOnly})
            QVERIFY(action->toolTip().contains(u"needs an X11 window manager"_qs));
        QVERIFY(layer.openMainWindow.isEnabled());
        layer.link().show();
        QVERIFY(layer.link().windows().isEmpty());
        layer.live().start();
        QVERIFY(!layer.live().isOn());
        QVERIFY(layer.live().windows().isEmpty());
        QVERIFY(layer.windows().kinds.isEmpty());
    }

    // Without a compositor: no shade, and the bar and mark paint what lies beneath instead of
    // showing black.
    void withoutACompositor()
    {
        Layer layer(true, false);
        layer.set(Keys::wallpaperActive, true);
        layer.set(Keys::infoBarHidden, true);
        layer.link().show();
        QCOMPARE(described(layer.link().windows()),
                 (QStringList{u"cornerMarkWindow 18,962 52x52"_qs, u"cornerMarkWindow 1938,954 52x52"_qs}));
        LayerWindow *mark = layer.link().windows().at(0);
        QVERIFY(!mark->translucent());
        QVERIFY(!mark->testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(mark->grab().toImage().pixel(1, 1), nightNavy().rgb());

        // Over our picture, as the wallpaper code wrote it for each screen (RIGHT is the first),
        // they paint it beneath themselves; a compositor coming or going rebuilds them.
        const QString folder = WallpaperFiles::folder();
        QDir().mkpath(folder);
        const auto tidy = qScopeGuard([&] { QDir(folder).removeRecursively(); });
        const QColor red(200, 40, 40), blue(40, 60, 200);
        for (const auto &[screen, frame, colour] : {std::tuple{0, rightFrame, blue}, std::tuple{1, leftFrame, red}}) {
            QImage picture(frame.size(), QImage::Format_RGB32);
            picture.fill(colour);
            QVERIFY(picture.save(folder + u'/' + WallpaperFiles::fileName(7, 2000, screen), "JPEG", 95));
        }
        const auto colourOf = [](LayerWindow *window) { return QColor(window->grab().toImage().pixel(1, 1)); };
        const auto near = [](const QColor &seen, const QColor &expected) {
            return std::abs(seen.red() - expected.red()) <= 8 && std::abs(seen.green() - expected.green()) <= 8
                && std::abs(seen.blue() - expected.blue()) <= 8;
        };
        layer.link().show();
        QTRY_VERIFY(near(colourOf(layer.link().windows().at(0)), red));
        QTRY_VERIFY(near(colourOf(layer.link().windows().at(1)), blue));
        layer.windows().setCompositor(true);
        QCOMPARE(layer.link().windows().size(), 3); // with the shade over the bottom panel
        for (LayerWindow *window : layer.link().windows())
            QVERIFY(window->translucent());
        layer.windows().setCompositor(false);
        QCOMPARE(layer.link().windows().size(), 2);
        QVERIFY(!layer.link().windows().at(0)->translucent());
        QTRY_VERIFY(near(colourOf(layer.link().windows().at(0)), red));

        layer.layer->look().open(true);
        QVERIFY(!layer.layer->look().window()->testAttribute(Qt::WA_TranslucentBackground));

        // On the live desktop the bar shows the picture under it.
        layer.ui.showPicture();
        layer.live().start();
        LayerWindow *desktop = layer.live().windows().at(0);
        LayerWindow *bar = layer.live().windows().at(1);
        QVERIFY(QTest::qWaitForWindowExposed(bar));
        const QPoint corner = bar->geometry().topRight() - QPoint(2, -2);
        const QRgb beneath = desktop->grab().toImage().pixel(corner - desktop->geometry().topLeft());
        const QRgb drawn = bar->grab().toImage().pixel(corner - bar->geometry().topLeft());
        QCOMPARE(drawn, beneath);
    }

    void wallpaperMenuItems_data()
    {
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("info bar") << false
                                  << QStringList{u"Settings…"_qs,
                                                 u"Open the Pelmora window"_qs,
                                                 u"—"_qs,
                                                 u"Complete: weather, time and clocks"_qs,
                                                 u"Simple: just the picture"_qs,
                                                 u"Wallpaper only"_qs,
                                                 u"—"_qs,
                                                 u"Hide the info bar"_qs,
                                                 u"—"_qs,
                                                 u"Turn off Pelmora wallpaper"_qs};
        QTest::newRow("live desktop") << true
                                      << QStringList{u"Settings…"_qs,
                                                     u"Open the Pelmora window"_qs,
                                                     u"—"_qs,
                                                     u"Complete: weather, time and clocks"_qs,
                                                     u"Simple: just the picture"_qs,
                                                     u"Wallpaper only"_qs,
                                                     u"—"_qs,
                                                     u"—"_qs,
                                                     u"Turn off Pelmora wallpaper"_qs};
    }

    void wallpaperMenuItems()
    {
        QFETCH(bool, fullScreen);
        QFETCH(QStringList, items);
        Layer layer;
        WallpaperMenu button(fullScreen, layer.ui.model(), layer.settings(),
                             DesktopActions{&layer.openMainWindow, &layer.openSettings, nullptr, nullptr,
                                            &layer.wallpaperOnly, &layer.wallpaperOff});
        QMenu &menu = *button.menu();
        QCOMPARE(itemsOf(menu), items);

        // Shown, both dividers keep their room.
        button.show();
        QTest::mousePress(&button, Qt::LeftButton);
        QTRY_VERIFY(menu.isVisible());
        const auto actions = menu.actions();
        for (QAction *action : actions)
            QVERIFY2(menu.actionGeometry(action).height() > 0, qPrintable(action->text()));
        menu.hide();

        // The picker shows Complete or Simple, whatever the Wallpaper mode.
        QVERIFY(item(menu, u"completeItem"_qs)->isChecked());
        layer.set(Keys::wallpaperMode, true);
        layer.set(Keys::simpleView, true);
        QVERIFY(item(menu, u"simpleItem"_qs)->isChecked());
        layer.set(Keys::simpleView, false);
        QVERIFY(item(menu, u"completeItem"_qs)->isChecked());
    }

    // Choices that open windows or change the mode run once the menu has closed.
    void wallpaperMenuDefersItsChoices()
    {
        Layer layer;
        layer.set(Keys::wallpaperMode, true);
        WallpaperMenu button(false, layer.ui.model(), layer.settings(),
                             DesktopActions{&layer.openMainWindow, &layer.openSettings, nullptr, nullptr,
                                            &layer.wallpaperOnly, &layer.wallpaperOff});
        QMenu &menu = *button.menu();
        QSignalSpy settings(&layer.openSettings, &QAction::triggered);
        QSignalSpy opened(&layer.openMainWindow, &QAction::triggered);

        item(menu, u"simpleItem"_qs)->trigger();
        item(menu, u"settingsItem"_qs)->trigger();
        item(menu, u"openWindowItem"_qs)->trigger();
        QVERIFY(layer.settings().value(Keys::wallpaperMode));
        QVERIFY(!layer.settings().value(Keys::simpleView));
        QCOMPARE(settings.size(), 0);
        QCOMPARE(opened.size(), 0);
        QTRY_VERIFY(layer.settings().value(Keys::simpleView));
        QVERIFY(!layer.settings().value(Keys::wallpaperMode));
        QCOMPARE(settings.size(), 1);
        QCOMPARE(opened.size(), 1);

        // Hiding the bar and turning the wallpaper off run at once.
        item(menu, u"hideInfoBarItem"_qs)->trigger();
        QVERIFY(layer.settings().value(Keys::infoBarHidden));
        QSignalSpy off(&layer.wallpaperOff, &QAction::triggered);
        item(menu, u"wallpaperOffItem"_qs)->trigger();
        QCOMPARE(off.size(), 1);
    }

    void cornerLogo()
    {
        Layer layer;
        layer.set(Keys::wallpaperActive, true);
        layer.set(Keys::infoBarHidden, true);
        layer.link().show();
        auto *logo = qobject_cast<CornerLogo *>(layer.link().windows().at(1)->view());
        QVERIFY(logo);
        QVERIFY(QTest::qWaitForWindowExposed(logo->window()));
        QCOMPARE(itemsOf(*logo->menu()),
                 (QStringList{u"Open the Pelmora window"_qs, u"Full screen"_qs, u"Show the info bar"_qs,
                              u"Hide this button"_qs, u"—"_qs, u"Turn off Pelmora wallpaper"_qs}));

        // Under the pointer it brightens and grows a little.
        QCOMPARE(logo->iconOpacity(), 0.8);
        QCOMPARE(logo->iconScale(), 1.0);
        QEnterEvent enter(QPointF(26, 26), QPointF(26, 26), QPointF(26, 26));
        QCoreApplication::sendEvent(logo, &enter);
        QTRY_COMPARE(logo->iconOpacity(), 1.0);
        QCOMPARE(logo->iconScale(), 1.06);

        QSignalSpy opened(&layer.openMainWindow, &QAction::triggered);
        QCOMPARE(logo->size(), QSize(52, 52));
        QTest::mouseClick(logo, Qt::LeftButton);
        QCOMPARE(opened.size(), 1);

        // Its items run at once; showing the bar rebuilds the overlays from its own menu.
        item(*logo->menu(), u"showInfoBarItem"_qs)->trigger();
        QVERIFY(!layer.settings().value(Keys::infoBarHidden));
        QCOMPARE(layer.link().windows().at(0)->objectName(), u"infoBarWindow"_qs);
        // … and a later hideInfoBar gives the mark back, the pill having been cleared.
        layer.set(Keys::wallpaperPillHidden, true);
        layer.link().showInfoBar();
        layer.link().hideInfoBar();
        QCOMPARE(layer.link().windows().at(1)->objectName(), u"cornerMarkWindow"_qs);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // In the Wallpaper mode the bar opens the main window instead of the menu, and its wave
    // button turns translucent; the menu and the Look button rest at half opacity.
    void liveButtonsFollowTheMode()
    {
        Layer layer;
        layer.live().start();
        LayerWindow *bar = layer.live().windows().at(1);
        auto *open = UiFixture::child<QWidget>(*bar, u"liveOpenButton"_qs);
        auto *menu = UiFixture::child<QWidget>(*bar, u"wallpaperMenu"_qs);
        auto *wave = UiFixture::child<BarWaveButton>(*bar, u"barWaveButton"_qs);
        QVERIFY(!open->isVisibleTo(bar));
        QVERIFY(menu->isVisibleTo(bar));
        QVERIFY(!wave->isClear());
        QCOMPARE(static_cast<QGraphicsOpacityEffect *>(menu->graphicsEffect())->opacity(), 0.5);
        QVERIFY(!open->graphicsEffect());
        QVERIFY(!wave->graphicsEffect());

        layer.set(Keys::wallpaperMode, true);
        QVERIFY(open->isVisibleTo(bar));
        QVERIFY(!menu->isVisibleTo(bar));
        QVERIFY(wave->isClear());
        QSignalSpy opened(&layer.openMainWindow, &QAction::triggered);
        QSignalSpy another(&layer.anotherWallpaper, &QAction::triggered);
        QTest::mouseClick(open, Qt::LeftButton);
        QTest::mouseClick(wave, Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(another.size(), 1);

        // The Look button eases to full opacity under the pointer.
        auto *look = UiFixture::child<QWidget>(*bar, u"lookButton"_qs);
        auto *effect = static_cast<QGraphicsOpacityEffect *>(look->graphicsEffect());
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(look, &enter);
        QTRY_COMPARE(effect->opacity(), 1.0);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(look, &leave);
        QTRY_COMPARE(effect->opacity(), 0.5);
    }
};

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    // Two screens side by side; the offscreen platform makes the last one primary and lists it first.
    QTemporaryFile screens;
    if (!screens.open())
        return 1;
    screens.write(R"({"screens": [
        {"name": "LEFT", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "RIGHT", "x": 1920, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})");
    screens.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toUtf8());
    QApplication app(argc, argv);
    TestDesktopLayer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DesktopLayer.moc"
