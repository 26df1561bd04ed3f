#pragma once

#include "platform/WindowSystem.h"

#include <QWidget>

#include <functional>

class QPainter;

// A borderless window of the desktop layer, filled by one view: a window of the live desktop,
// its button bar or mark, or an overlay over the wallpaper. Its kind and order go through the
// window system when it is presented; it is on every workspace and in no task bar.
class LayerWindow : public QWidget
{
    Q_OBJECT

public:
    // What lies under a translucent window, painted first where no compositor shows the
    // desktop through it; `area` is the window's rectangle on the desktop.
    using Ground = std::function<void(QPainter &painter, const QRect &area)>;

    enum class Clicks {
        // Every click goes through to what lies beneath.
        PassThrough,
        // Clicks are taken, all over the window or only on its controls (takeClicksOn).
        Taken,
    };

    // `view` fills the window, which takes it over. Desktop windows are opaque, never take the
    // focus and keep every click on their area from their view and from what lies beneath; the
    // others are translucent, with a compositor.
    LayerWindow(WindowSystem::Kind kind, Clicks clicks, const QRect &geometry, QWidget *view);

    QWidget *view() const { return m_view; }
    WindowSystem::Kind kind() const { return m_kind; }
    bool translucent() const { return m_translucent; }

    // Moves the window; this is its place from now on, also where the window manager would put
    // it elsewhere.
    void setPlace(const QRect &geometry);
    // Where no compositor runs, what to paint under the view; dark navy when not given.
    void setGround(Ground ground);
    // Narrows where the window takes clicks to these widgets of its view, as they move.
    void takeClicksOn(const QList<QWidget *> &controls);

    // Gives the window its kind, shows it and puts it above the windows of its kind shown before;
    // a desktop window stays above the environment's own desktop windows from then on.
    void present();
    // Hides the window and deletes it once control is back in the event loop: a menu of the
    // window may be what asked for this.
    void throwAway();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    WindowSystem::Kind m_kind;
    QWidget *m_view;
    bool m_translucent = false;
    QRect m_place;
    Ground m_ground;
};
