#pragma once

#include <QString>
#include <QStringList>
#include <chrono>

// Told, about once a second while an external program runs, how long it has run so far.
// Called on the thread that waits for the program.
class ProgramWatcher
{
public:
    virtual ~ProgramWatcher() = default;
    virtual void programRunning(const QString& program, const QStringList& items, std::chrono::seconds elapsed) = 0;
};
