#pragma once

#include "UiFixture.h"
#include "desktop/SessionDesktopLayer.h"
#include "platform/Platform.h"
#include "platform/x11/X11WindowSystem.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <xcb/xcb.h>

#include <memory>

// The desktop layer on the test's real X server: the view fixture's fakes, with the X server's
// window system and the session's layer installed over them while it lives.
class X11LayerFixture
{
public:
    X11LayerFixture()
    {
        Platform::setWindowSystem(std::make_unique<X11WindowSystem>());
        auto layer = std::make_unique<SessionDesktopLayer>(ui.model(), DesktopActions{&openMainWindow}, mainWindow);
        m_layer = layer.get();
        DesktopLayer::install(std::move(layer));
    }

    ~X11LayerFixture()
    {
        DesktopLayer::install(std::make_unique<DesktopLayer>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    X11LayerFixture(const X11LayerFixture &) = delete;
    X11LayerFixture &operator=(const X11LayerFixture &) = delete;

    SessionDesktopLayer &layer() const { return *m_layer; }

    UiFixture ui;
    QAction openMainWindow;
    // Never shown unless a test shows it.
    QWidget mainWindow;

private:
    SessionDesktopLayer *m_layer = nullptr;
};

inline xcb_window_t idOf(const QWidget &window)
{
    return xcb_window_t(window.winId());
}

// Counts the presses a window of ours gets.
class Presses : public QObject
{
public:
    explicit Presses(QWidget &window) { window.installEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++count;
        return false;
    }
};
