/*
 * Runs a scheduler for the object's lifetime by calling one bash script with start, add and stop,
 * all on the same temporary folder. The constructor must succeed before queues are added, as the
 * adders do not look at m_started; each returns the queue's folder under jobs, which waitForJob
 * then polls.
 */
#include "support/PrivateCups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace {

const QString kScript = QStringLiteral(TEST_DATA_DIR "/../cups/private-cups.sh");

} // namespace

// True only when the script ends by itself within 60 seconds with exit code 0. The output, where
// asked for, is filled in on failure too, so that the caller can report it.
bool PrivateCups::script(const QStringList& arguments, QString* output) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("bash"), QStringList{kScript} + arguments);
    const bool finished = process.waitForFinished(60000);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

PrivateCups::PrivateCups()
{
    if (!QFileInfo::exists(QStringLiteral("/usr/sbin/cupsd"))) {
        m_problem = QStringLiteral("cupsd is not installed");
        return;
    }
    QString output;
    m_started = script({QStringLiteral("start"), m_dir.path()}, &output);
    if (!m_started) {
        m_problem = QStringLiteral("the private cupsd did not start: ") + output;
        return;
    }
    // Clients on the scheduler's own machine read queue PPDs straight from its ServerRoot.
    qputenv("CUPS_SERVER", m_dir.filePath(QStringLiteral("cups.sock")).toUtf8());
    qputenv("CUPS_SERVERROOT", m_dir.filePath(QStringLiteral("etc")).toUtf8());
}

PrivateCups::~PrivateCups()
{
    // m_dir is deleted only after this body, so the script still finds the folder it works on.
    if (m_started)
        script({QStringLiteral("stop"), m_dir.path()});
}

QString PrivateCups::addQueue(const QString& name, const QByteArray& ppdTemplate, int dpi)
{
    const QString templatePath = m_dir.filePath(name + QStringLiteral(".ppd.in"));
    QFile file(templatePath);
    if (file.open(QIODevice::WriteOnly))
        file.write(ppdTemplate);
    // Closing flushes the buffered template to disk before the script is given its path.
    file.close();
    script({QStringLiteral("add"), m_dir.path(), name, QString::number(dpi), templatePath});
    return m_dir.filePath(QStringLiteral("jobs/") + name);
}

QString PrivateCups::addDriverQueue(const QString& name, const QString& model, int dpi)
{
    script({QStringLiteral("add"), m_dir.path(), name, QString::number(dpi), model});
    return m_dir.filePath(QStringLiteral("jobs/") + name);
}

QByteArray PrivateCups::waitForJob(const QString& jobFolder, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // With several jobs the first by name is returned, not the earliest; nothing is removed,
        // so a job stays for later calls.
        const QStringList jobs = QDir(jobFolder).entryList({QStringLiteral("*.pdf"), QStringLiteral("*.prn")},
                                                           QDir::Files, QDir::Name);
        if (!jobs.isEmpty()) {
            QFile job(QDir(jobFolder).filePath(jobs.first()));
            return job.open(QIODevice::ReadOnly) ? job.readAll() : QByteArray();
        }
        QThread::msleep(200);
    }
    return {};
}
