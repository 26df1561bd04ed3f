#pragma once

#include <QObject>
#include <QPointer>

// Counts a piece of work as under way on its owner for as long as it lives. A coroutine keeps one
// across its awaits; the owner may be gone by the time it ends.
class InFlight
{
public:
    InFlight(QObject *owner, int &count)
        : m_owner(owner)
        , m_count(&count)
    {
        ++count;
    }
    ~InFlight()
    {
        if (m_owner)
            --*m_count;
    }
    InFlight(const InFlight &) = delete;
    InFlight &operator=(const InFlight &) = delete;

private:
    QPointer<QObject> m_owner;
    int *m_count;
};
