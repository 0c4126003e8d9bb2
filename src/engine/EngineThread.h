#pragma once

#include <QObject>
#include <QThread>
#include <chrono>
#include <exception>
#include <functional>

// The thread the engine works on, away from the window's: its cycles wait for Ghostscript and
// the printers there while the window keeps answering. Work runs one piece at a time, in the
// order asked.
class EngineThread : public QObject
{
    Q_OBJECT

public:
    EngineThread();
    // Ends the thread once the work running has ended; work not yet begun is dropped.
    ~EngineThread() override;

    // Runs `work` on the engine's thread after what was asked before, then `done` on the thread
    // of `context` with what escaped the work (nothing when it ended well). `done` is dropped
    // when `context` is gone by then.
    void post(std::function<void()> work, QObject* context, std::function<void(std::exception_ptr)> done);

    // Drops the work not yet begun and waits, taking the waiting thread's own events meanwhile,
    // up to `within` for the running work to end; whether it ended. No `done` runs from then on.
    bool finish(std::chrono::milliseconds within);

private:
    bool m_finishing = false;
    QThread m_thread;
    QObject m_worker; // lives on m_thread: work is posted to it
};
