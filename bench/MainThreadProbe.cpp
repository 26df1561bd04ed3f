// Preloaded into the program by bench_real_desktop (LD_PRELOAD): it watches the main thread's
// waits and writes what it sees, one line each, to the file named by MAIN_THREAD_PROBE_FILE.
//
// The main thread's event loop sleeps in poll() called from GLib; between two such polls the
// thread runs a stretch of work. Within a stretch it may block on the X server (poll() or a
// condition wait inside libxcb or libX11) or on anything else (a condition wait or ppoll() of
// Qt's: a worker's result, a child process). Lines, times in CLOCK_MONOTONIC nanoseconds:
//   S <start> <end> <own CPU> <X wait> <X waits> <other wait>   a stretch of 0.5 ms or more
//   X <start> <end> <frame>…     an X wait of 1 ms or more, its stack
//   W <start> <end> <frame>…     another wait of 1 ms or more
// A frame is <module file name>+<offset>, followed by !<symbol> where the module exports one.
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

enum class Caller { EventLoop, XServer, Other };

int g_output = -1;
pid_t g_process = 0;

int64_t nanoseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

bool onMainThread()
{
    static thread_local const bool main = gettid() == getpid();
    return main && getpid() == g_process;
}

// The library a call comes from, remembered by the address it returns to.
Caller callerOf(void *returnAddress)
{
    struct Entry
    {
        void *address;
        Caller caller;
    };
    static thread_local std::array<Entry, 64> known{};
    for (const Entry &entry : known) {
        if (entry.address == returnAddress)
            return entry.caller;
        if (!entry.address)
            break;
    }
    Dl_info info{};
    Caller caller = Caller::Other;
    if (dladdr(returnAddress, &info) && info.dli_fname) {
        const char *name = strrchr(info.dli_fname, '/');
        name = name ? name + 1 : info.dli_fname;
        if (strncmp(name, "libglib-2.0.so", 14) == 0)
            caller = Caller::EventLoop;
        else if (strncmp(name, "libxcb.so", 9) == 0 || strncmp(name, "libX11.so", 9) == 0)
            caller = Caller::XServer;
    }
    for (Entry &entry : known) {
        if (!entry.address) {
            entry = {returnAddress, caller};
            break;
        }
    }
    return caller;
}

void writeLine(const std::string &line)
{
    if (g_output < 0)
        return;
    for (size_t written = 0; written < line.size();) {
        const ssize_t n = write(g_output, line.data() + written, line.size() - written);
        if (n <= 0)
            return;
        written += size_t(n);
    }
}

std::string stackText()
{
    std::array<void *, 48> frames{};
    const int count = backtrace(frames.data(), int(frames.size()));
    std::string text;
    // The first two frames are this file's.
    for (int i = 2; i < count; ++i) {
        Dl_info info{};
        if (!dladdr(frames[size_t(i)], &info) || !info.dli_fname)
            continue;
        const char *module = strrchr(info.dli_fname, '/');
        char frame[512];
        // The address before the return address lies within the calling line. The nearest
        // exported symbol names the function in libraries without debugging information.
        std::snprintf(frame, sizeof frame, " %s+0x%lx%s%s", module ? module + 1 : info.dli_fname,
                      static_cast<unsigned long>(static_cast<char *>(frames[size_t(i)]) - static_cast<char *>(info.dli_fbase) - 1),
                      info.dli_sname && *info.dli_sname ? "!" : "", info.dli_sname ? info.dli_sname : "");
        text += frame;
    }
    return text;
}

// The main thread's present stretch.
struct Stretch
{
    bool running = false;
    int64_t start = 0;
    int64_t cpuAtStart = 0;
    int64_t xWait = 0;
    int xWaits = 0;
    int64_t otherWait = 0;
};
Stretch g_stretch;

constexpr int64_t shortestStretch = 500000;
constexpr int64_t shortestListedWait = 1000000;

// The event loop goes to sleep: the stretch since it last woke ends.
void loopSleeps()
{
    if (!g_stretch.running)
        return;
    g_stretch.running = false;
    const int64_t end = nanoseconds(CLOCK_MONOTONIC);
    if (end - g_stretch.start < shortestStretch)
        return;
    const int64_t cpu = nanoseconds(CLOCK_THREAD_CPUTIME_ID) - g_stretch.cpuAtStart;
    char line[160];
    std::snprintf(line, sizeof line, "S %lld %lld %lld %lld %d %lld\n", static_cast<long long>(g_stretch.start),
                  static_cast<long long>(end), static_cast<long long>(cpu), static_cast<long long>(g_stretch.xWait),
                  g_stretch.xWaits, static_cast<long long>(g_stretch.otherWait));
    writeLine(line);
}

void loopWakes()
{
    g_stretch = Stretch{true, nanoseconds(CLOCK_MONOTONIC), nanoseconds(CLOCK_THREAD_CPUTIME_ID), 0, 0, 0};
}

// Runs a blocking call of the main thread and books its wait by who made it.
template<typename Call>
auto watched(void *returnAddress, Call call)
{
    if (!onMainThread())
        return call();
    const Caller caller = callerOf(returnAddress);
    if (caller == Caller::EventLoop) {
        loopSleeps();
        const auto result = call();
        loopWakes();
        return result;
    }
    const int64_t start = nanoseconds(CLOCK_MONOTONIC);
    const auto result = call();
    const int64_t end = nanoseconds(CLOCK_MONOTONIC);
    if (caller == Caller::XServer) {
        g_stretch.xWait += end - start;
        ++g_stretch.xWaits;
    } else {
        g_stretch.otherWait += end - start;
    }
    if (end - start >= shortestListedWait) {
        char head[64];
        std::snprintf(head, sizeof head, "%c %lld %lld", caller == Caller::XServer ? 'X' : 'W',
                      static_cast<long long>(start), static_cast<long long>(end));
        writeLine(head + stackText() + "\n");
    }
    return result;
}

template<typename Function>
Function next(const char *name, const char *version = nullptr)
{
    void *found = version ? dlvsym(RTLD_NEXT, name, version) : dlsym(RTLD_NEXT, name);
    return reinterpret_cast<Function>(found);
}

__attribute__((constructor)) void openOutput()
{
    g_process = getpid();
    if (const char *path = getenv("MAIN_THREAD_PROBE_FILE"))
        g_output = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    // The programs the process starts (feh, xrandr) run without it.
    unsetenv("LD_PRELOAD");
    unsetenv("MAIN_THREAD_PROBE_FILE");
}

} // namespace

extern "C" {

int poll(pollfd *fds, nfds_t count, int timeout)
{
    static const auto real = next<int (*)(pollfd *, nfds_t, int)>("poll");
    return watched(__builtin_return_address(0), [&] { return real(fds, count, timeout); });
}

int ppoll(pollfd *fds, nfds_t count, const timespec *timeout, const sigset_t *mask)
{
    static const auto real = next<int (*)(pollfd *, nfds_t, const timespec *, const sigset_t *)>("ppoll");
    return watched(__builtin_return_address(0), [&] { return real(fds, count, timeout, mask); });
}

int pthread_cond_wait(pthread_cond_t *condition, pthread_mutex_t *mutex)
{
    static const auto real = next<int (*)(pthread_cond_t *, pthread_mutex_t *)>("pthread_cond_wait", "GLIBC_2.3.2");
    return watched(__builtin_return_address(0), [&] { return real(condition, mutex); });
}

int pthread_cond_timedwait(pthread_cond_t *condition, pthread_mutex_t *mutex, const timespec *until)
{
    static const auto real = next<int (*)(pthread_cond_t *, pthread_mutex_t *, const timespec *)>(
        "pthread_cond_timedwait", "GLIBC_2.3.2");
    return watched(__builtin_return_address(0), [&] { return real(condition, mutex, until); });
}

int pthread_cond_clockwait(pthread_cond_t *condition, pthread_mutex_t *mutex, clockid_t clock, const timespec *until)
{
    static const auto real = next<int (*)(pthread_cond_t *, pthread_mutex_t *, clockid_t, const timespec *)>(
        "pthread_cond_clockwait");
    return watched(__builtin_return_address(0), [&] { return real(condition, mutex, clock, until); });
}

} // extern "C"
