#pragma once

#include <QSocketNotifier>

#include <csignal>
#include <memory>

// While it lives, SIGTERM, SIGINT and SIGHUP end the application as its Quit does, through the
// event loop, so that what is about to be saved (the settings) is saved. The signals get their
// earlier handling back when it goes. One at a time, on the main thread.
class TerminationSignals
{
public:
    TerminationSignals();
    ~TerminationSignals();

    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

private:
    // The handler writes a byte to the pipe; the notifier reads it on the main thread.
    int m_pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
    // How SIGTERM, SIGINT and SIGHUP were handled before.
    struct sigaction m_earlier[3] = {};
};
