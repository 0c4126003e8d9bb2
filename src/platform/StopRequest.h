#pragma once

#include <atomic>
#include <chrono>

// The program is ending: set from the thread that learns of it (Finalizar, a signal, the end of
// the session) and read by the cycle's thread. A program running at the request may finish until
// the deadline; after it, it is ended.
class StopRequest
{
public:
    using Clock = std::chrono::steady_clock;

    // A second request keeps the earlier of the two deadlines.
    void request(Clock::time_point deadline)
    {
        const Clock::rep wanted = deadline.time_since_epoch().count();
        Clock::rep held = m_deadline.load(std::memory_order_relaxed);
        while (wanted < held && !m_deadline.compare_exchange_weak(held, wanted, std::memory_order_relaxed)) {
        }
        m_requested.store(true, std::memory_order_release);
    }

    // The end was called off (a session's end another program cancelled); only while nothing
    // runs that heard the request.
    void withdraw()
    {
        m_requested.store(false, std::memory_order_release);
        m_deadline.store(Clock::time_point::max().time_since_epoch().count(), std::memory_order_relaxed);
    }

    bool requested() const { return m_requested.load(std::memory_order_acquire); }

    bool deadlinePassed() const
    {
        return requested() &&
               Clock::now().time_since_epoch().count() >= m_deadline.load(std::memory_order_relaxed);
    }

private:
    std::atomic<bool> m_requested{false};
    std::atomic<Clock::rep> m_deadline{Clock::time_point::max().time_since_epoch().count()};
};
