#include "FloatingLook.h"

#include "FloatingLookWindow.h"
#include "LookWindowPlacement.h"
#include "model/WeatherModel.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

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

void FloatingLook::open(bool bar)
{
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // One at most: an earlier window would be left with no way to close it.
    close();

    auto *window = new FloatingLookWindow(m_model, [this] { close(); });
    window->setScreen(screen);
    window->adjustSize();
    const StoredSettings &settings = m_model.settings();
    const int viewMode = settings.value(Keys::wallpaperMode) ? 2 : settings.value(Keys::simpleView) ? 1 : 0;
    window->move(LookWindowPlacement::topLeft(screen->availableGeometry(), window->size(), bar, viewMode, m_geometry));
    m_window = window;
    window->show();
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
