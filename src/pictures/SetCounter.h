#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

// Whether a wallpaper set has been superseded by a newer one; asked between its steps.
using Superseded = std::function<bool()>;

// Numbers the wallpaper sets of one owner as they are asked for: every set but the latest is
// superseded. Main thread.
class SetCounter
{
public:
    // A new set, taken when it is asked for, before its pictures are rendered. Its check outlives
    // the counter.
    Superseded newSet()
    {
        const quint64 number = ++*m_latest;
        return [latest = m_latest, number] { return number != *latest; };
    }

private:
    std::shared_ptr<quint64> m_latest = std::make_shared<quint64>(0);
};
