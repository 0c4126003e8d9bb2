#pragma once

#include "platform/PrinterQueues.h"

// The queues of the system's printing system: CUPS, or the Windows spooler.
class SystemPrinterQueues : public PrinterQueues
{
public:
    std::optional<QueueState> state(const QString& printer) const override;
};
