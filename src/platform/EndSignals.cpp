/*
 * Carries a signal from its handler to the event loop through a socket pair: the handler requests
 * the stop and writes a byte, and the notifier at the other end emits endRequested(). The handler
 * can reach only file-level state, so one EndSignals at a time can be in use.
 */
#include "platform/EndSignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_wake[2] = {-1, -1}; // written by the handler, read by the event loop
StopRequest* g_stop = nullptr;
StopRequest::Clock::duration g_within{};

void onSignal(int)
{
    // write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    // Lock-free atomics and the monotonic clock: safe in a handler.
    if (g_stop)
        g_stop->request(StopRequest::Clock::now() + g_within);
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_wake[0], &byte, 1); // all a handler may do
    errno = saved;
}

} // namespace

EndSignals::EndSignals(StopRequest* stop, std::chrono::milliseconds within)
{
    g_stop = stop;
    g_within = within;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_wake) != 0)
        return;
    m_notifier = new QSocketNotifier(g_wake[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // Drains the non-blocking socket, so signals that arrived close together may give a single
        // endRequested().
        while (::read(g_wake[1], bytes, sizeof bytes) > 0) {
        }
        emit endRequested();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

EndSignals::~EndSignals()
{
    if (!m_notifier)
        return;
    // The default actions come back before the sockets close, so a later signal does not run the
    // handler on closed descriptors.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    g_stop = nullptr;
    ::close(g_wake[0]);
    ::close(g_wake[1]);
    g_wake[0] = g_wake[1] = -1;
}

#else

EndSignals::EndSignals(StopRequest*, std::chrono::milliseconds) {}
EndSignals::~EndSignals() = default;

#endif
