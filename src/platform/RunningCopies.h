#pragma once

#include <QDeadlineTimer>
#include <QList>
#include <QString>

// Other running processes of one program file, whoever started them and from whatever folder,
// and ending one of them as Windows ends a program whose files an installer must replace.
namespace RunningCopies {

// The process numbers of the other processes running `programFile`. Only Windows is asked: on
// other systems, and for a process the caller may not look into, nothing is found.
QList<qint64> of(const QString& programFile);

bool isRunning(qint64 process);

// Whether the process has a top-level window to be asked through: none has a copy in another
// user's session, out of reach.
bool hasWindow(qint64 process);

// Asks the process's windows whether it may end (WM_QUERYENDSESSION with ENDSESSION_CLOSEAPP, as
// Windows' Restart Manager asks for an installer), tells them it ends, and waits until the
// process is gone. False when it has no window to ask, says no, or still runs at the deadline.
bool endAsForAnInstaller(qint64 process, const QDeadlineTimer& deadline);

} // namespace RunningCopies
