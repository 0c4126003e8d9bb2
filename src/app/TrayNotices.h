#pragma once

#include "cycle/CycleReport.h"

#include <QObject>

class DisplaySignals;
class TrayNotifier;

// Puts what the cycles did into Portuguese for the tray: one notification for a cycle's new
// failures, naming each file and its error, and a tooltip saying how the last cycle went.
class TrayNotices : public QObject
{
    Q_OBJECT

public:
    TrayNotices(PrintLog& log, const Clock& clock, DisplaySignals& display, TrayNotifier& notifier);

    void setNotifier(TrayNotifier& notifier) { m_notifier = &notifier; }

    void cycleStarted();
    void cycleEnded();

private:
    CycleReport m_report;
    TrayNotifier* m_notifier;
    bool m_inCycle = false;
    QString m_checkFailure; // the status text of the cycle's failed check
};
