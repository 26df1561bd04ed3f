#include "LayerWindow.h"

#include "ClickableControls.h"
#include "PlaceWhenMapped.h"
#include "display/Colors.h"
#include "platform/Platform.h"

#include <QBoxLayout>
#include <QPainter>

namespace {

Qt::WindowFlags flagsFor(WindowSystem::Kind kind, LayerWindow::Clicks clicks)
{
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;
    // Never Qt::Tool: window managers lift transients above their parents.
    if (kind == WindowSystem::Kind::Overlay)
        flags |= Qt::WindowStaysOnBottomHint;
    if (clicks == LayerWindow::Clicks::PassThrough)
        flags |= Qt::WindowTransparentForInput;
    // A click on the desktop leaves the keyboard with the window the user works in.
    if (clicks == LayerWindow::Clicks::PassThrough || kind == WindowSystem::Kind::Desktop)
        flags |= Qt::WindowDoesNotAcceptFocus;
    return flags;
}

} // namespace

LayerWindow::LayerWindow(WindowSystem::Kind kind, Clicks clicks, const QRect &geometry, QWidget *view)
    : QWidget(nullptr, flagsFor(kind, clicks))
    , m_kind(kind)
    , m_view(view)
    , m_place(geometry)
{
    // The desktop appears without taking the keyboard from the window the user works in; so it is
    // never the active window, where Qt shows no tooltips unless told to.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // Desktop windows are drawn whole by their view; the others show the desktop around their
    // content, where a compositor can blend them with it.
    m_translucent = kind == WindowSystem::Kind::Overlay && Platform::windowSystem().compositing();
    if (m_translucent)
        setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view);
    // The window takes the clicks on the bare desktop, so that none reaches the environment's
    // desktop beneath, which the window manager would raise over it; the view takes none.
    if (kind == WindowSystem::Kind::Desktop)
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(geometry);
    if (clicks == Clicks::PassThrough)
        Platform::windowSystem().setInputRegion(winId(), QRegion());
}

void LayerWindow::setPlace(const QRect &geometry)
{
    m_place = geometry;
    setGeometry(geometry);
}

void LayerWindow::setGround(Ground ground)
{
    m_ground = std::move(ground);
    update();
}

void LayerWindow::takeClicksOn(const QList<QWidget *> &controls)
{
    auto *clickable = new ClickableControls(*this, controls);
    const WId id = winId();
    Platform::windowSystem().setInputRegion(id, clickable->region());
    connect(clickable, &ClickableControls::regionChanged, this,
            [id](const QRegion &region) { Platform::windowSystem().setInputRegion(id, region); });
}

void LayerWindow::present()
{
    WindowSystem &windows = Platform::windowSystem();
    const WId id = winId();
    windows.setKind(id, m_kind);
    show();
    // Window managers place a window clear of the panels' strips (openbox), where a shade beside
    // a panel or the live desktop belongs over them.
    new PlaceWhenMapped(*this, [this] { return m_place; });
    windows.raise(id);
    if (m_kind == WindowSystem::Kind::Desktop)
        windows.keepAboveDesktops(id);
}

void LayerWindow::throwAway()
{
    hide();
    deleteLater();
}

void LayerWindow::paintEvent(QPaintEvent *)
{
    if (m_translucent || m_kind == WindowSystem::Kind::Desktop)
        return;
    QPainter painter(this);
    if (m_ground)
        m_ground(painter, geometry());
    else
        painter.fillRect(rect(), nightNavy());
}
