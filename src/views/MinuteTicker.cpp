#include "MinuteTicker.h"

#include "platform/Clock.h"
#include "platform/Platform.h"

MinuteTicker &MinuteTicker::shared()
{
    static MinuteTicker *ticker = new MinuteTicker;
    return *ticker;
}

MinuteTicker::MinuteTicker(QObject *parent)
    : QObject(parent)
    , m_timer(this)
{
    m_timer.setSingleShot(true);
    // A coarse timer may fire early, still inside the old minute.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        Q_EMIT minuteStarted();
        aim();
    });
    aim();
}

void MinuteTicker::aim()
{
    // Every time zone in use today is a whole number of minutes from UTC.
    constexpr qint64 minute = 60'000;
    const qint64 now = Platform::clock().now().toMSecsSinceEpoch();
    m_timer.start(int(minute - (now % minute + minute) % minute));
}
