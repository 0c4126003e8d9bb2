#pragma once

class QProcess;

// Waits up to `ms` milliseconds (-1: with no bound) for a started process to end, and has
// QProcess take its end (exit code and status). True once the process has ended. Only for a
// process whose output is not read through pipes (forwarded, or into files): on Windows nothing
// reads them while it waits.
bool waitForProcessEnd(QProcess& process, int ms);
