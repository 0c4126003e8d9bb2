#pragma once

#include <QString>
#include <optional>

// What a printer's queue says of itself: whether what is sent to it gets printed.
struct QueueState
{
    bool accepting = true; // takes new jobs
    bool stopped = false;  // paused, or halted by an error: jobs wait
    bool offline = false;  // the printer cannot be reached
    bool outOfPaper = false;
    int waitingJobs = 0;

    bool printing() const { return accepting && !stopped && !offline && !outOfPaper; }
    friend bool operator==(const QueueState&, const QueueState&) = default;
};

class PrinterQueues
{
public:
    virtual ~PrinterQueues() = default;

    // Nothing when the printing system says nothing of it (no such queue, no system reached).
    virtual std::optional<QueueState> state(const QString& printer) const = 0;
};
