#pragma once

#include <QString>
#include <QTemporaryDir>

// The tests' private CUPS scheduler (tests/cups/private-cups.sh) for code inside the test
// process: its configuration, socket, spool and logs in a temporary folder, never the system's.
// The process's CUPS clients, Qt's included, are pointed at it through CUPS_SERVER and
// CUPS_SERVERROOT, which they read once: use one per test process.
class PrivateCups
{
public:
    PrivateCups();
    ~PrivateCups();

    // Empty when the scheduler is running; otherwise why it is not.
    QString problem() const { return m_problem; }

    // Adds a queue from a PPD template (@DPI@ replaced by dpi) whose jobs are saved as PDF
    // files; returns the folder they go to.
    QString addQueue(const QString& name, const QByteArray& ppdTemplate, int dpi = 203);

    // Adds a queue on one of CUPS's own drivers (a model as `lpinfo -m` lists it, such as
    // "drv:///sample.drv/zebra.ppd") set to dpi; what the driver writes is saved, as the printer
    // would receive it. Returns the folder the jobs go to.
    QString addDriverQueue(const QString& name, const QString& model, int dpi = 203);

    // The first job saved in a queue's folder (a PDF, or a driver's output), waiting for it;
    // empty on time-out.
    QByteArray waitForJob(const QString& jobFolder, int timeoutMs = 30000) const;

private:
    bool script(const QStringList& arguments, QString* output = nullptr) const;

    QTemporaryDir m_dir;
    QString m_problem;
    bool m_started = false;
};
