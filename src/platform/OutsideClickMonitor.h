#pragma once

#include <QMap>

#include <functional>
#include <memory>

// Reports left and right clicks that land outside the application's own windows: on the desktop
// or in another program. An open panel installs a handler and closes itself when it is called;
// clicks in the application's windows are the windows' own business. Main thread.
class OutsideClickMonitor
{
public:
    using Token = int;

    virtual ~OutsideClickMonitor() = default;

    // Calls `onClick` once for every such click until the token is removed.
    Token install(std::function<void()> onClick);
    // Removing a token twice, or one never given, does nothing.
    void remove(Token token);
    qsizetype installedCount() const { return m_handlers.size(); }

    // X11's raw button events where the X server has XInput 2.1 or later; otherwise the
    // application losing activation, which is what a click elsewhere does to it.
    static std::unique_ptr<OutsideClickMonitor> forThisSession();

protected:
    // Starts watching when the first handler comes and stops when the last one goes.
    virtual void setWatching(bool on) = 0;
    // Calls every handler installed now; a handler may remove any of them meanwhile.
    void report();

private:
    QMap<Token, std::function<void()>> m_handlers;
    Token m_lastToken = 0;
};
