#include "platform/ProcessEnd.h"

#include <QProcess>

#ifdef Q_OS_WIN
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QPointer>
#include <QThread>
#include <QWinEventNotifier>
#include <windows.h>

Q_DECLARE_LOGGING_CATEGORY(lcPrograms)
#endif

namespace {

// QProcess's own wait; a process whose end QProcess has already taken counts as ended.
bool qtWait(QProcess& process, int msecs)
{
    return process.waitForFinished(msecs) || process.state() == QProcess::NotRunning;
}

} // namespace

bool waitForProcessEnd(QProcess& process, int msecs)
{
#ifdef Q_OS_WIN
    if (process.state() == QProcess::NotRunning)
        return true;
    // QProcess makes the notifier only on a thread with an event dispatcher. Without one its own
    // wait involves no thread pool.
    const QPointer<QWinEventNotifier> notifier =
        process.findChild<QWinEventNotifier*>(QString(), Qt::FindDirectChildrenOnly);
    if (!notifier)
        return qtWait(process, msecs);
    // The notifier's handle is the process's, which QProcess keeps open as long as the notifier.
    const DWORD within = msecs < 0 ? INFINITE : static_cast<DWORD>(msecs);
    if (WaitForSingleObject(notifier->handle(), within) != WAIT_OBJECT_0)
        return false;
    // Ended: the callback posts its event in a moment, past `msecs` if need be. That event alone
    // is delivered (no other of this thread's), and QProcess takes the end from it as its event
    // loop would, destroying the notifier only after the callback. Should the event never come,
    // QProcess takes the end by itself after all rather than leaving the cycle waiting for good.
    constexpr int kEventBoundMs = 10000;
    const QDeadlineTimer eventBound(kEventBoundMs);
    for (;;) {
        QCoreApplication::sendPostedEvents(notifier, QEvent::WinEventAct);
        if (!notifier || process.state() == QProcess::NotRunning)
            return true;
        if (eventBound.hasExpired()) {
            qCWarning(lcPrograms) << process.program() << "ended, but Qt did not tell its end";
            return qtWait(process, -1);
        }
        QThread::msleep(1);
    }
#else
    return qtWait(process, msecs);
#endif
}
