/*
 * Keeps the union of the given controls' rectangles in the window's coordinates. It watches each
 * control and every ancestor below the window for moves, resizes, showing and hiding. Any of these
 * queues a single recount on a zero timer, and regionChanged is emitted only when the region
 * actually differs.
 */
#include "ClickableControls.h"

#include <QEvent>
#include <QTimer>

ClickableControls::ClickableControls(QWidget &window, const QList<QWidget *> &controls)
    : QObject(&window)
    , m_window(window)
{
    for (QWidget *control : controls) {
        m_controls.append(control);
        // A control also moves when one of its ancestors does.
        for (QWidget *widget = control; widget && widget != &window; widget = widget->parentWidget())
            watch(widget);
    }
    m_region = region();
}

void ClickableControls::watch(QWidget *widget)
{
    // Removing the filter first means an ancestor shared by several controls keeps only one
    // installation.
    widget->removeEventFilter(this);
    widget->installEventFilter(this);
}

QRegion ClickableControls::region() const
{
    QRegion region;
    for (const QPointer<QWidget> &control : m_controls) {
        // A deleted control leaves a null pointer, and a hidden one adds nothing to the region.
        if (control && control->isVisibleTo(&m_window))
            region += QRect(control->mapTo(&m_window, QPoint(0, 0)), control->size());
    }
    return region;
}

bool ClickableControls::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        update();
        break;
    default:
        break;
    }
    // Returning false lets every event still reach its widget.
    return false;
}

void ClickableControls::update()
{
    // Layouts move a control and its ancestors one after another: look once they are done.
    if (m_updateQueued)
        return;
    m_updateQueued = true;
    // With this object as context, the queued recount is dropped if the object is destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_updateQueued = false;
        const QRegion now = region();
        if (now == m_region)
            return;
        m_region = now;
        Q_EMIT regionChanged(now);
    });
}
