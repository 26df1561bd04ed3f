/*
 * Places a widget through its native window. `place` moves it 1 pixel and back so Qt always sends
 * the place. Each PlaceWhenMapped object repeats this once, at the first Expose, then deletes
 * itself, or deletes itself unused after 5000 ms.
 */
#include "PlaceWhenMapped.h"

#include <QEvent>
#include <QTimer>
#include <QWindow>

namespace {

constexpr int patience = 5000;

} // namespace

// Parented to the native window, so it goes when that window does.
PlaceWhenMapped::PlaceWhenMapped(QWidget &window, std::function<QRect()> geometry)
    : QObject(window.windowHandle())
    , m_window(&window)
    , m_geometry(std::move(geometry))
{
    window.windowHandle()->installEventFilter(this);
    QTimer::singleShot(patience, this, &QObject::deleteLater);
}

void PlaceWhenMapped::place(QWidget &window, const QRect &geometry)
{
    // The move of 1 pixel makes the next call differ from the held geometry, so Qt sends it.
    window.setGeometry(geometry.translated(0, 1));
    window.setGeometry(geometry);
}

bool PlaceWhenMapped::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose) {
        // The filter is removed first, so only the first exposure places the window.
        watched->removeEventFilter(this);
        if (m_window)
            place(*m_window, m_geometry());
        deleteLater();
    }
    // Returns false so the exposure is still handled as usual.
    return false;
}
