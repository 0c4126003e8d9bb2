#include "engine/EngineThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>

EngineThread::EngineThread()
{
    m_thread.setObjectName(QStringLiteral("engine"));
    m_worker.moveToThread(&m_thread);
    m_thread.start();
}

EngineThread::~EngineThread()
{
    finish(std::chrono::hours(1));
}

void EngineThread::post(std::function<void()> work, QObject* context, std::function<void(std::exception_ptr)> done)
{
    QMetaObject::invokeMethod(
        &m_worker,
        [this, work = std::move(work), context = QPointer<QObject>(context), done = std::move(done)] {
            std::exception_ptr error;
            try {
                work();
            } catch (...) {
                error = std::current_exception();
            }
            // Told on this object's thread, where the context lives and may be gone.
            QMetaObject::invokeMethod(this, [this, context, done, error] {
                if (context && !m_finishing)
                    done(error);
            });
        },
        Qt::QueuedConnection);
}

bool EngineThread::finish(std::chrono::milliseconds within)
{
    if (m_thread.isFinished())
        return true;
    m_finishing = true; // what ends now is told to no one: the tellers are being taken down
    m_thread.quit();
    // The running work may be waiting for this thread (the print log runs its changes here), so
    // wait in slices and take those calls meanwhile.
    const QDeadlineTimer deadline(within);
    while (!m_thread.wait(QDeadlineTimer(20))) {
        QCoreApplication::sendPostedEvents();
        if (deadline.hasExpired())
            return false;
    }
    return true;
}
