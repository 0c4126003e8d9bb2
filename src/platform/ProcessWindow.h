#pragma once

class QProcess;

// Starts the process without a window of its own where the system would show one.
void hideProcessWindow(QProcess& process);
