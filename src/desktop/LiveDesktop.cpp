/*
 * Builds and takes down the live desktop. `start` first clears whatever was built before, then
 * checks that the window system can carry desktop windows. For each screen it builds a desktop
 * window holding a ContentView and an overlay bar of LiveButtons, then hides the main window. Each
 * view reports its brand button's rectangle through `onMark`; a queued call turns that report into
 * `mark`, which keeps one MarkButton window per screen frame in `m_marks` and writes the mark's
 * top into the shared DesktopGeometry. `stop` undoes all of this and reports the change through
 * `isOnChanged`.
 */
#include "LiveDesktop.h"

#include "DesktopGeometry.h"
#include "FloatingLook.h"
#include "LayerScreens.h"
#include "LayerWindow.h"
#include "LiveButtons.h"
#include "MarkButton.h"
#include "PlaceWhenMapped.h"
#include "model/WeatherModel.h"
#include "platform/Platform.h"
#include "views/ContentView.h"

#include <QTimer>

#include <memory>

namespace {

// The bar's size, given to `ScreenArea::fromBottom` with `barRight` and `barUp` to place the bar
// inside the screen's work area.
constexpr QSize barSize(340, 52);
constexpr int barRight = 44;
constexpr int barUp = 18;
// `hideMainWindow` uses this width and the title below to tell the main window from other windows.
constexpr int mainWindowMinimumWidth = 700;

const QString mainWindowTitle = QStringLiteral("Pelmora");

// Where no compositor shows the desktop window through a window over it, that window paints
// the part of the desktop window it covers.
LayerWindow::Ground groundFrom(LayerWindow *desktop)
{
    // The ground holds a QPointer, so a ground that outlives its desktop window paints nothing.
    // The area arrives in global coordinates and is shifted into the view's own: for example,
    // (2020, 900) on a desktop window at (1920, 0) renders the view's region at (100, 900).
    return [desktop = QPointer<LayerWindow>(desktop)](QPainter &painter, const QRect &area) {
        if (desktop)
            desktop->view()->render(&painter, QPoint(), QRegion(area.translated(-desktop->geometry().topLeft())));
    };
}

} // namespace

LiveDesktop::LiveDesktop(WeatherModel &model, FloatingLook &look, DesktopGeometry &geometry,
                         const DesktopActions &actions, QWidget &mainWindow, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_look(look)
    , m_geometry(geometry)
    , m_actions(actions)
    , m_mainWindow(&mainWindow)
{
}

LiveDesktop::~LiveDesktop() = default;

void LiveDesktop::start()
{
    // Clearing first makes a second `start` rebuild from the current screens instead of adding
    // windows beside the old ones. A running desktop therefore emits off and then on, and its main
    // window is shown again before being hidden anew.
    stop(false);
    // Without layers it stays off after the `stop`, with the main window restored.
    if (!Platform::windowSystem().layerAvailable())
        return;
    // Turned on before any window exists, because `mark` drops every report while `m_on` is false.
    setOn(true);
    const QList<OverlayPlan::Screen> screens = LayerScreens::current();
    for (const OverlayPlan::Screen &screen : screens)
        buildScreen(screen.area.frame, screen.area.workArea);
    // Hidden only once every screen's windows are presented.
    hideMainWindow();
}

void LiveDesktop::buildScreen(const QRect &frame, const QRect &workArea)
{
    // The report names its window, so that one from a window thrown away meanwhile is dropped.
    auto reporter = std::make_shared<QPointer<LayerWindow>>();
    // Lets the queued callback find out that this LiveDesktop was deleted in the meantime.
    const QPointer<LiveDesktop> self(this);
    ContentView::Placement placement;
    placement.onDesktop = true;
    // The strip between the frame's bottom and the work area's bottom, kept clear by the view.
    placement.dockInset = ScreenArea{frame, workArea}.bottomStrip();
    placement.onMark = [self, reporter, frame](const QRect &reported) {
        // On a later turn, once the layout that reported it is done.
        QTimer::singleShot(0, self, [self, reporter, frame, reported] {
            // The report is used only if this object still exists, the reporting window still
            // exists, and that window is still among the current ones. A report from a window
            // dropped by a later `stop` or `start` goes nowhere.
            if (self && *reporter && self->m_windows.windows().contains(*reporter))
                self->mark(reported, frame);
        });
    };
    const ContentView::Actions actions{m_actions.openMainWindow, m_actions.openSettings, m_actions.anotherWallpaper,
                                       m_actions.fullScreen};
    auto *view = new ContentView(m_model, m_model.settings(), actions, placement);
    auto *desktop = new LayerWindow(WindowSystem::Kind::Desktop, LayerWindow::Clicks::Taken, frame, view);
    desktop->setObjectName(QStringLiteral("liveDesktopWindow"));
    *reporter = desktop;
    // Each desktop window is added before its bar, which gives `windows()` its per-screen order.
    m_windows.add(frame, desktop);
    desktop->present();

    auto *buttons = new LiveButtons(m_model, m_look, m_actions);
    auto *bar = new LayerWindow(WindowSystem::Kind::Overlay, LayerWindow::Clicks::Taken,
                                ScreenArea::fromBottom(workArea, barRight, barUp, barSize), buttons);
    bar->setObjectName(QStringLiteral("liveButtonBar"));
    // Only the bar's controls take clicks; the rest of the bar passes them through.
    bar->takeClicksOn(buttons->controls());
    // The bar's ground comes from this screen's desktop window.
    bar->setGround(groundFrom(desktop));
    m_windows.add(frame, bar);
    bar->present();
}

void LiveDesktop::stop(bool keepHidden)
{
    // The Look window is closed before the windows it may stand over are thrown away.
    m_look.close();
    m_windows.throwAwayAll();
    m_marks.throwAwayAll();
    // With `keepHidden`, `m_hiddenMain` and `m_savedGeometry` are kept, so a later
    // `restoreMainWindow` still brings the main window back to its place.
    if (m_hiddenMain && !keepHidden)
        restoreMainWindow();
    // Emits only on a real change, so stopping twice signals once.
    if (m_on)
        setOn(false);
}

void LiveDesktop::setOn(bool on)
{
    m_on = on;
    Q_EMIT isOnChanged(on);
}

void LiveDesktop::mark(const QRect &reported, const QRect &screenFrame)
{
    // Reports that arrive after `stop` are ignored.
    if (!m_on)
        return;
    // A width of 0 or 1 means there is no brand button to cover. The screen's mark goes, and
    // `markTop` is cleared so nothing stays anchored to it.
    if (reported.width() <= 1) {
        if (LayerWindow *gone = m_marks.take(screenFrame))
            gone->throwAway();
        m_geometry.markTop.reset();
        return;
    }
    // Moves the rectangle from the view's window into global coordinates: (20, 900, 52×52) on a
    // frame at (1920, 0) becomes (1940, 900).
    const QRect frame = reported.translated(screenFrame.topLeft());
    // Written on every report, whether the mark is new or moved.
    m_geometry.markTop = frame.y();
    // A mark the screen already has is moved, not rebuilt.
    if (LayerWindow *existing = m_marks.find(screenFrame)) {
        existing->setPlace(frame);
        return;
    }
    auto *window = new LayerWindow(WindowSystem::Kind::Overlay, LayerWindow::Clicks::Taken, frame,
                                   new MarkButton(m_actions.openMainWindow));
    window->setObjectName(QStringLiteral("liveMarkWindow"));
    const QList<LayerWindow *> desktops = m_windows.windows();
    // Gives the mark the ground of the desktop window whose geometry equals this screen's frame.
    // If none matches, the mark has no ground.
    for (LayerWindow *desktop : desktops) {
        if (desktop->kind() == WindowSystem::Kind::Desktop && desktop->geometry() == screenFrame)
            window->setGround(groundFrom(desktop));
    }
    m_marks.add(screenFrame, window);
    window->present();
}

void LiveDesktop::hideMainWindow()
{
    QWidget *window = m_mainWindow;
    // A window not on screen stays closed: showing it again later would open it unasked.
    if (!window || window->windowTitle() != mainWindowTitle || window->width() <= mainWindowMinimumWidth
        || window->windowType() != Qt::Window || (window->windowFlags() & Qt::FramelessWindowHint)
        || !window->isVisible())
        return;
    // Only the first hide records the place, so hiding again while hidden keeps the original
    // geometry.
    if (!m_hiddenMain)
        m_savedGeometry = window->geometry();
    window->hide();
    m_hiddenMain = window;
}

void LiveDesktop::restoreMainWindow()
{
    QWidget *window = m_hiddenMain;
    // The title is checked again, and the pointer is cleared either way, even when the widget is
    // gone or was renamed.
    if (window && window->windowTitle() == mainWindowTitle) {
        window->show();
        if (m_savedGeometry) {
            // Placed at once and again at its first exposure. The PlaceWhenMapped object deletes
            // itself.
            PlaceWhenMapped::place(*window, *m_savedGeometry);
            new PlaceWhenMapped(*window, [saved = *m_savedGeometry] { return saved; });
        }
    }
    m_hiddenMain = nullptr;
    m_savedGeometry.reset();
}

QList<LayerWindow *> LiveDesktop::windows() const
{
    // Per screen: the desktop window, then its bar.
    return m_windows.windows();
}

LayerWindow *LiveDesktop::markWindow(const QRect &screenFrame) const
{
    return m_marks.find(screenFrame);
}

int LiveDesktop::markCount() const
{
    // One mark for each screen whose last report had a brand button.
    return int(m_marks.size());
}
