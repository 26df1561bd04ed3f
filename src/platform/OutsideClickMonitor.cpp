/*
 * Keeps the handlers of outside clicks under increasing tokens and turns watching on with the
 * first handler and off with the last. Subclasses watch in setWatching and call report for each
 * click.
 */
#include "OutsideClickMonitor.h"

#include "DeactivationClickMonitor.h"
#include "x11/XInputClickMonitor.h"

#include <QGuiApplication>

OutsideClickMonitor::Token OutsideClickMonitor::install(std::function<void()> onClick)
{
    // Tokens start at 1 and are not reused.
    const Token token = ++m_lastToken;
    m_handlers.insert(token, std::move(onClick));
    if (m_handlers.size() == 1)
        setWatching(true);
    return token;
}

void OutsideClickMonitor::remove(Token token)
{
    // Only a removal that empties the map stops watching; an unknown token changes nothing.
    if (m_handlers.remove(token) && m_handlers.isEmpty())
        setWatching(false);
}

void OutsideClickMonitor::report()
{
    // A snapshot of the tokens, because handlers may install or remove others while being called.
    const QList<Token> tokens = m_handlers.keys();
    for (const Token token : tokens) {
        const auto handler = m_handlers.constFind(token);
        // Skips a handler removed by one called before it.
        if (handler == m_handlers.cend())
            continue;
        // A copy: the handler may remove itself.
        const std::function<void()> call = handler.value();
        call();
    }
}

std::unique_ptr<OutsideClickMonitor> OutsideClickMonitor::forThisSession()
{
    // Outside X11, or where the XInput monitor cannot be made, activation loss is watched instead.
    if (QGuiApplication::platformName() == u"xcb") {
        if (auto monitor = XInputClickMonitor::connect())
            return monitor;
    }
    return std::make_unique<DeactivationClickMonitor>();
}
