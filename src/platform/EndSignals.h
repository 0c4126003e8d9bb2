#pragma once

#include "platform/StopRequest.h"

#include <QObject>
#include <chrono>

class QSocketNotifier;

// The system asking the program to end: SIGTERM (a session's end, a shutdown), SIGINT and
// SIGHUP on Linux. Each is told as endRequested() on the event loop, so the program ends the
// way "Finalizar" does instead of dying in the middle of a file. Elsewhere nothing is told.
//
// The signal also requests the stop at once, from the handler: a session's end signals the
// program's helpers too, and one that dies of it must be seen as the program's end, not as a
// failure of its file, before the event loop gets to it.
class EndSignals : public QObject
{
    Q_OBJECT

public:
    // stop: requested with this much time to finish when a signal arrives; it outlives this.
    explicit EndSignals(StopRequest* stop = nullptr, std::chrono::milliseconds within = {});
    ~EndSignals() override;

signals:
    void endRequested();

private:
    QSocketNotifier* m_notifier = nullptr;
};
