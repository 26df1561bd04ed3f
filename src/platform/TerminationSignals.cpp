/*
 * Turns SIGTERM, SIGINT and SIGHUP into a quit of the event loop through a pipe: the handler only
 * writes one byte, and a notifier on the read end, on the main thread, drains it and calls
 * QCoreApplication::quit().
 */
#include "TerminationSignals.h"

#include <QCoreApplication>

#include <cerrno>
#include <iterator>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int handled[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t g_writeEnd = -1;

void onSignal(int)
{
    // Only what is safe in a signal handler: one write that never blocks.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals()
{
    // Non-blocking, so a full pipe makes the handler's write fail rather than hang; close-on-exec
    // keeps the ends from started programs.
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        qFatal("No pipe for the termination signals.");
    // Set before the handlers are installed, so a signal never finds -1.
    g_writeEnd = m_pipe[1];
    m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [readEnd = m_pipe[0]] {
        char bytes[16];
        // Several signals can arrive before the notifier runs; the read loop empties the pipe,
        // which stops at once when it is empty because it does not block.
        while (::read(readEnd, bytes, sizeof bytes) > 0) {
        }
        QCoreApplication::quit();
    });

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    static_assert(std::size(handled) == std::size(decltype(m_earlier){}));
    for (std::size_t i = 0; i < std::size(handled); ++i)
        ::sigaction(handled[i], &action, &m_earlier[i]);
}

TerminationSignals::~TerminationSignals()
{
    // The earlier handlers return first, so this handler no longer runs once the pipe closes.
    for (std::size_t i = 0; i < std::size(handled); ++i)
        ::sigaction(handled[i], &m_earlier[i], nullptr);
    g_writeEnd = -1;
    m_notifier.reset();
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}
