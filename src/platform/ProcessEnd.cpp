#include "platform/ProcessEnd.h"

#include <QProcess>

#ifdef Q_OS_WIN
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QLoggingCategory>
#include <QThread>
#include <windows.h>

Q_DECLARE_LOGGING_CATEGORY(lcPrograms)

bool waitForProcessEnd(QProcess& process, int ms)
{
    // QProcess hears of a child's end from a thread-pool wait on its handle. Its own
    // waitForFinished() takes the end by itself and then drops that wait; on Wine the pool can
    // still run the wait's callback after it was dropped, on the freed notifier: a crash, or
    // memory written after its release. So the end is only watched here, and QProcess takes it
    // from the callback's own event, once the callback has run.
    if (process.state() == QProcess::NotRunning)
        return true;
    const HANDLE handle = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process.processId()));
    if (!handle)
        return process.waitForFinished(ms);
    const DWORD waited = WaitForSingleObject(handle, ms < 0 ? INFINITE : static_cast<DWORD>(ms));
    CloseHandle(handle);
    if (waited != WAIT_OBJECT_0)
        return false;

    // The callback follows the end within moments; should it never come, QProcess takes the
    // end by itself after all.
    constexpr int kCallbackBoundMs = 10000;
    const QDeadlineTimer bound(kCallbackBoundMs);
    for (;;) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::WinEventAct);
        if (process.state() == QProcess::NotRunning)
            return true;
        if (bound.hasExpired()) {
            qCWarning(lcPrograms) << process.program() << "ended but its end was not told";
            return process.waitForFinished(-1);
        }
        QThread::msleep(1);
    }
}

#else

bool waitForProcessEnd(QProcess& process, int ms)
{
    return process.waitForFinished(ms);
}

#endif
