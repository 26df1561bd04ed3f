/*
 * Watches its view for Show events and, one event-loop turn later, activates the view's window if
 * it is visible and not already active.
 */
#include "KeepKey.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

KeepKey::KeepKey(QWidget *view)
    : QObject(view)
    , m_view(view)
{
    view->installEventFilter(this);
}

bool KeepKey::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::Show) {
        QTimer::singleShot(0, this, [this] {
            QWidget *window = m_view->window();
            if (window->isVisible() && !window->isActiveWindow())
                window->activateWindow();
        });
    }
    return QObject::eventFilter(watched, event);
}
