#pragma once

#include <QObject>

class QSocketNotifier;

// The system asking the program to end: SIGTERM (a session's end, a shutdown), SIGINT and
// SIGHUP on Linux. Each is told as endRequested() on the event loop, so the program ends the
// way "Finalizar" does instead of dying in the middle of a file. Elsewhere nothing is told.
class EndSignals : public QObject
{
    Q_OBJECT

public:
    EndSignals();
    ~EndSignals() override;

signals:
    void endRequested();

private:
    QSocketNotifier* m_notifier = nullptr;
};
