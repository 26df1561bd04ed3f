#include "TrayActivation.h"

#include <QDBusMessage>
#include <QGuiApplication>
#include <QScreen>

#include <utility>

// Exported by Qt D-Bus (its public symbol table, though no header declares it): runs for every
// method call the process receives, on the main thread, before the call is delivered.
void qDBusAddSpyHook(void (*hook)(const QDBusMessage &));

namespace TrayActivation {

namespace {

std::optional<QPoint> g_point;

// A point of the X server (device pixels) in Qt's logical desktop pixels: Qt keeps each monitor's
// top-left corner as it is and scales the positions within it.
QPoint logical(QPoint device)
{
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect frame = screen->geometry();
        const qreal scale = screen->devicePixelRatio();
        if (QRect(frame.topLeft(), (QSizeF(frame.size()) * scale).toSize()).contains(device))
            return frame.topLeft() + (QPointF(device - frame.topLeft()) / scale).toPoint();
    }
    return device;
}

void spy(const QDBusMessage &message)
{
    if (message.type() != QDBusMessage::MethodCallMessage || message.member() != QLatin1String("Activate")
        || message.interface() != QLatin1String("org.kde.StatusNotifierItem") || message.signature() != QLatin1String("ii"))
        return;
    const QPoint point(message.arguments().at(0).toInt(), message.arguments().at(1).toInt());
    // Hosts that know no point send the origin.
    if (point.isNull())
        g_point.reset();
    else
        g_point = logical(point);
}

} // namespace

void listen()
{
    static bool listening = false;
    if (listening)
        return;
    listening = true;
    qDBusAddSpyHook(&spy);
}

std::optional<QPoint> take()
{
    return std::exchange(g_point, std::nullopt);
}

} // namespace TrayActivation
