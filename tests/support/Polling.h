#pragma once

#include "platform/ProcessEnd.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>

// Waits until `done` holds, looking every quarter second (or as often as asked); its last answer
// at the time-out.
inline bool waitFor(const std::function<bool()>& done, int timeoutMs, unsigned long intervalMs = 250)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (done())
            return true;
        QThread::msleep(intervalMs);
    }
    return done();
}

struct ToolRun
{
    int exitCode = -1;
    QString output;
};

// Runs one of the system's own programs and takes what it printed, both channels together. Its
// end is waited for as the launcher waits (platform/ProcessEnd.h), safe on Wine's thread pool.
inline ToolRun run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted() || !waitForProcessEnd(process, 30000))
        return {-1, program + QStringLiteral(" did not run: ") + process.errorString()};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}
