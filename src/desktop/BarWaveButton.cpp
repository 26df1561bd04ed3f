/*
 * Draws a round button, and on each click sends three rings out from it. A click records where
 * each ring stands, restarts one animation clock and triggers the button's action. Each frame of
 * the clock, drawRings computes every ring's progress from the clock's elapsed time through
 * ringValue. It then places the rings on a separate WaveRings widget, a child of the button's top
 * ancestor below the window, so they can extend past the button's own edge. The ring opacities are
 * scaled by any opacity effects between the button and that ancestor.
 */
#include "BarWaveButton.h"

#include "WaveRings.h"
#include "display/Colors.h"
#include "views/Symbols.h"

#include <QAction>
#include <QGraphicsOpacityEffect>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int side = 30;
constexpr qreal growSeconds = 1.0;
constexpr qreal delayStep = 0.16;
// Keeps ring 0's delay above zero, so ringValue never divides by a zero delay.
constexpr qreal firstDelay = 0.001;
constexpr qreal growth = 1.8;
constexpr qreal startOpacity = 0.5;
// The arrow at the size of a 13-point semibold glyph, the drop of a 6-point one.
constexpr int arrowExtent = 14;
constexpr int dropExtent = 7;

qreal delayOf(int ring)
{
    // Ring 0 waits 0.001 s, ring 1 waits 0.161 s and ring 2 waits 0.321 s.
    return ring * delayStep + firstDelay;
}

// The window's child that holds the button: the rings are drawn on it, clear of the button's edge.
QWidget *ringHost(QWidget *button)
{
    QWidget *host = button;
    // The walk climbs until the next parent is a window. For a button inside a bar inside a
    // window, the host is the bar. A button that sits directly in a window, or has no parent, gets
    // no host and draws no rings.
    while (host->parentWidget() && !host->parentWidget()->isWindow())
        host = host->parentWidget();
    return host == button ? nullptr : host;
}

// The opacity the button is drawn at through its ancestors' effects, up to `host`.
qreal opacityBelow(const QWidget *button, const QWidget *host)
{
    qreal opacity = 1;
    // The host's own effect is not counted, since the rings are drawn on the host and already pass
    // through it.
    for (const QWidget *widget = button; widget && widget != host; widget = widget->parentWidget()) {
        if (const auto *effect = qobject_cast<const QGraphicsOpacityEffect *>(widget->graphicsEffect()))
            opacity *= effect->isEnabled() ? effect->opacity() : 1;
    }
    return opacity;
}

} // namespace

BarWaveButton::BarWaveButton(bool clear, QAction *action, QWidget *parent)
    : SteadyButton(parent)
    , m_clear(clear)
    , m_action(action)
{
    setObjectName(QStringLiteral("barWaveButton"));
    setToolTip(QStringLiteral("Another wallpaper"));
    setAccessibleName(QStringLiteral("Another wallpaper"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_ripple.setStartValue(0.0);
    m_ripple.setEndValue(1.0);
    // The clock lasts as long as the last ring: 0.321 s of delay plus 1 s of growth gives 1321 ms.
    m_ripple.setDuration(int((delayOf(rings - 1) + growSeconds) * 1000));
    connect(&m_ripple, &QVariantAnimation::valueChanged, this, &BarWaveButton::drawRings);
    // Clicks reach press only inside the disc, because hitButton limits where the button can be
    // hit.
    connect(this, &QAbstractButton::clicked, this, &BarWaveButton::press);
}

BarWaveButton::~BarWaveButton()
{
    // The rings belong to the host, not to the button, so they are deleted here. The QPointer
    // makes this a no-op if the host has already deleted them.
    delete m_rings;
}

void BarWaveButton::setClear(bool clear)
{
    // An unchanged value causes no repaint.
    if (clear == m_clear)
        return;
    m_clear = clear;
    update();
}

qreal BarWaveButton::ringValue(int ring, qreal seconds, qreal from)
{
    const qreal delay = delayOf(ring);
    if (seconds < delay)
        return from * (1 - seconds / delay);
    // After growSeconds, t stays at 1. At t = 0.5 the curve gives 0.25 × 2 = 0.5.
    const qreal t = std::min((seconds - delay) / growSeconds, 1.0);
    // A cubic that leaves and arrives at rest.
    return t * t * (3 - 2 * t);
}

qreal BarWaveButton::ringValueNow(int ring) const
{
    // The clock's milliseconds are converted to seconds. A finished clock keeps its time at the
    // full duration, so every ring reads 1 and is fully faded.
    return ringValue(ring, m_ripple.currentTime() / 1000.0, m_from[size_t(ring)]);
}

qreal BarWaveButton::ringOpacity(int ring) const
{
    // Before the first press the clock's time is 0, which would give ring value 0 and opacity 0.5.
    // The tick check keeps the rings invisible instead.
    return m_tick == 0 ? 0 : (1 - ringValueNow(ring)) * startOpacity;
}

qreal BarWaveButton::ringScale(int ring) const
{
    // The scale runs from 1 up to 2.8 as the ring value goes from 0 to 1.
    return 1 + growth * (m_tick == 0 ? 0 : ringValueNow(ring));
}

void BarWaveButton::press()
{
    // A press while the rings still travel starts them again from where they are.
    for (int ring = 0; ring < rings; ++ring)
        m_from[size_t(ring)] = m_tick == 0 ? 0 : ringValueNow(ring);
    // The tick is raised only after the rings' positions are captured, so the first press starts
    // every ring from 0.
    ++m_tick;
    // Stopping first makes start() begin again at time 0, even while the clock is still running.
    m_ripple.stop();
    m_ripple.start();
    // The rings are drawn at once, without waiting for the clock's first frame.
    drawRings();
    // If the action has been deleted, the guarded pointer is null and the press only animates.
    if (m_action)
        m_action->trigger();
}

void BarWaveButton::drawRings()
{
    QWidget *host = ringHost(this);
    if (!host)
        return;
    if (!m_rings)
        m_rings = new WaveRings(host);
    const qreal opacity = opacityBelow(this, host);
    QList<WaveRings::Ring> drawn;
    bool seen = false;
    for (int ring = 0; ring < rings; ++ring) {
        drawn.append({ringScale(ring), ringOpacity(ring) * opacity});
        seen = seen || drawn.last().opacity > 0;
    }
    // When every ring is fully transparent, such as before the first press or after the clock
    // ends, the widget is hidden.
    if (seen)
        m_rings->show(QRect(mapTo(host, QPoint(0, 0)), size()), drawn);
    else
        m_rings->hide();
}

QSize BarWaveButton::sizeHint() const
{
    return QSize(side, side);
}

bool BarWaveButton::hitButton(const QPoint &pos) const
{
    // Adding 0.5 measures from the pixel's centre. On a 30-pixel button, (0, 15) gives 14.5² +
    // 0.5² = 210.5 ≤ 225, so it is inside. The corner (0, 0) gives 420.5, so it is outside.
    const QPointF offset = QPointF(pos) + QPointF(0.5, 0.5) - QRectF(rect()).center();
    const qreal radius = std::min(width(), height()) / 2.0;
    return offset.x() * offset.x() + offset.y() * offset.y() <= radius * radius;
}

void BarWaveButton::paintLabel(QPainter &painter)
{
    const QRectF disc = QRectF(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_clear ? withOpacity(Qt::black, 0.06) : deepBlue());
    painter.drawEllipse(disc);
    // The rim, 1 wide inside the edge.
    painter.setPen(QPen(m_clear ? withOpacity(Qt::white, 0.45) : accentBlue(), 1));
    painter.setBrush(Qt::NoBrush);
    // Insetting by half the pen width keeps the 1-wide stroke inside the disc.
    painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));

    const qreal ratio = devicePixelRatioF();
    const QPointF centre = disc.center();
    // The arrow and then the drop are drawn on top of it, both centred on the disc.
    painter.drawPixmap(centre - QPointF(arrowExtent, arrowExtent) / 2,
                       Symbols::pixmap(QStringLiteral("arrow.clockwise"), arrowExtent, Qt::white, ratio));
    painter.drawPixmap(centre - QPointF(dropExtent, dropExtent) / 2,
                       Symbols::pixmap(QStringLiteral("drop.fill"), dropExtent, Qt::white, ratio));
}
