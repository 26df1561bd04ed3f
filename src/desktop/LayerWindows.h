#pragma once

#include "LayerWindow.h"

#include <QList>
#include <QPointer>

#include <algorithm>
#include <utility>

// The windows of the desktop layer one controller keeps on screen, each under the plan it was
// built from, in the order they were added. It owns them: whatever it still holds when it goes is
// deleted, and what it lets go is thrown away (hidden now, deleted once control is back in the
// event loop, since a menu of the window may be what asked for it).
template<typename Plan>
class LayerWindows
{
public:
    LayerWindows() = default;
    LayerWindows(const LayerWindows &) = delete;
    LayerWindows &operator=(const LayerWindows &) = delete;
    LayerWindows(LayerWindows &&other) noexcept
        : m_entries(std::exchange(other.m_entries, {}))
    {
    }
    LayerWindows &operator=(LayerWindows &&other) noexcept
    {
        if (this != &other) {
            throwAwayAll();
            m_entries = std::exchange(other.m_entries, {});
        }
        return *this;
    }
    ~LayerWindows()
    {
        for (const Entry &entry : std::as_const(m_entries))
            delete entry.window;
    }

    void add(const Plan &plan, LayerWindow *window) { m_entries.append({plan, window}); }

    // The first window built from `plan`, or none.
    LayerWindow *find(const Plan &plan) const
    {
        const auto it = std::find_if(m_entries.cbegin(), m_entries.cend(),
                                     [&](const Entry &entry) { return entry.window && entry.plan == plan; });
        return it == m_entries.cend() ? nullptr : it->window.data();
    }

    // The first window built from `plan`, which this no longer holds; none when there is none.
    LayerWindow *take(const Plan &plan)
    {
        const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                     [&](const Entry &entry) { return entry.window && entry.plan == plan; });
        if (it == m_entries.end())
            return nullptr;
        LayerWindow *window = it->window;
        m_entries.erase(it);
        return window;
    }

    void throwAwayAll()
    {
        for (const Entry &entry : std::as_const(m_entries)) {
            if (entry.window)
                entry.window->throwAway();
        }
        m_entries.clear();
    }

    // The windows still there, in order.
    QList<LayerWindow *> windows() const
    {
        QList<LayerWindow *> windows;
        for (const Entry &entry : m_entries) {
            if (entry.window)
                windows.append(entry.window);
        }
        return windows;
    }

    bool isEmpty() const { return windows().isEmpty(); }
    qsizetype size() const { return windows().size(); }

private:
    struct Entry
    {
        Plan plan;
        QPointer<LayerWindow> window;
    };

    QList<Entry> m_entries;
};
