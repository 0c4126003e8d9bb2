#pragma once

class QProcess;

// Waits until the started process has ended and QProcess has taken its end (its state is then
// NotRunning, its exit code and status set), for at most `msecs` (-1: for as long as it runs),
// as QProcess::waitForFinished does. Whether it has ended.
//
// On Windows QProcess hears of the end twice: through its own wait on the process handle, and
// through a thread-pool wait (a QWinEventNotifier) whose callback posts the notifier an event.
// QProcess::waitForFinished takes the end from the first and tears the notifier down at once.
// Windows then runs no callback of it any more; Wine's thread pool may still run one that fired
// as the wait was being cancelled, on the freed notifier. So on Windows the end is waited for on
// the handle, and then taken from the notifier's own event, after its callback has run.
bool waitForProcessEnd(QProcess& process, int msecs);
