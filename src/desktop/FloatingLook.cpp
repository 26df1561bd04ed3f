#include "FloatingLook.h"

#include "DesktopGeometry.h"
#include "FloatingLookWindow.h"
#include "InfoBar.h"
#include "LookWindowPlacement.h"
#include "model/WeatherModel.h"
#include "platform/Platform.h"
#include "platform/WindowSystem.h"

#include <QAbstractButton>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace {

// The top of the icon of the info bar that holds `widget`.
std::optional<int> infoBarIconTop(const QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (const auto *bar = qobject_cast<const InfoBar *>(widget))
            return bar->iconTop();
    }
    return std::nullopt;
}

} // namespace

FloatingLook::FloatingLook(WeatherModel &model, const DesktopGeometry &geometry, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_geometry(geometry)
{
}

FloatingLook::~FloatingLook()
{
    delete m_window;
}

bool FloatingLook::isOpen() const
{
    return !m_window.isNull();
}

FloatingLookWindow *FloatingLook::window() const
{
    return m_window;
}

void FloatingLook::open(bool bar, const QWidget *opener)
{
    QScreen *screen = opener ? opener->screen() : QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Above the bar it was opened from: the bars of screens with and without a bottom panel have
    // their icons at different heights.
    const std::optional<int> anchorTop = bar ? infoBarIconTop(opener) : m_geometry.markTop;
    // One at most: an earlier window would be left with no way to close it.
    close();

    auto *window = new FloatingLookWindow(m_model, [this] { close(); });
    window->setScreen(screen);
    window->adjustSize();
    const StoredSettings &settings = m_model.settings();
    const int viewMode = int(settings.viewMode());
    WindowSystem &windows = Platform::windowSystem();
    window->move(LookWindowPlacement::topLeft(windows.workArea(*screen), window->size(), bar, viewMode, anchorTop));
    m_window = window;
    // Among the desktop's overlays, above the bars and marks shown before it.
    windows.setKind(window->winId(), WindowSystem::Kind::Overlay);
    window->show();
    windows.raise(window->winId());
}

void FloatingLook::close()
{
    if (!m_window)
        return;
    m_window->hide();
    // It may be closing itself from one of its own buttons.
    m_window->deleteLater();
    m_window = nullptr;
}

void FloatingLook::attach(QAbstractButton &button, bool bar)
{
    button.setCheckable(false);
    connect(&button, &QAbstractButton::clicked, this, [this, &button, bar] {
        if (isOpen())
            close();
        else
            open(bar, &button);
    });
}
