#pragma once

#include "platform/Clock.h"

// A clock that stands still until told; a pause moves it on at once instead of waiting.
class FakeClock : public Clock
{
public:
    QDateTime now() const override { return m_now; }
    QCoro::Task<> sleep(std::chrono::milliseconds duration) override;

    void set(const QDateTime &now) { m_now = now; }
    void advance(std::chrono::milliseconds duration) { m_now = m_now.addMSecs(duration.count()); }

    std::chrono::milliseconds totalSlept{0};
    int sleeps = 0;

private:
    QDateTime m_now = QDateTime(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);
};
