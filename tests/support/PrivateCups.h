#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A CUPS scheduler of the test's own: its configuration, socket, spool and logs in a temporary
// folder, never the system's. Queues write each job to a file. The process's CUPS clients are
// pointed at it through CUPS_SERVER and CUPS_SERVERROOT, which they read once: use one per
// test process.
class PrivateCups
{
public:
    PrivateCups();
    ~PrivateCups();

    // Empty when the scheduler is running; otherwise why it is not.
    QString problem() const { return m_problem; }
    QString socket() const { return m_dir.filePath(QStringLiteral("cups.sock")); }

    // Adds an enabled queue with the PPD text, printing to a file; returns that file's path.
    QString addQueue(const QString& name, const QByteArray& ppd);

    // Waits until the job file of a queue has stopped growing; its bytes, empty on time-out.
    QByteArray waitForJob(const QString& file, int timeoutMs = 30000) const;

private:
    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_problem;
};
