#include "support/PrivateCups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

PrivateCups::PrivateCups()
{
    const QString cupsd = QStringLiteral("/usr/sbin/cupsd");
    if (!QFileInfo::exists(cupsd)) {
        m_problem = QStringLiteral("cupsd is not installed");
        return;
    }
    const QString root = m_dir.path();
    for (const char* sub : {"spool", "tmp", "cache", "state", "log", "out", "ppd-in"})
        QDir(root).mkpath(QString::fromLatin1(sub));

    const QByteArray r = root.toUtf8();
    writeFile(root + "/cups-files.conf",
              "ServerRoot " + r + "\nRequestRoot " + r + "/spool\nTempDir " + r + "/tmp\nCacheDir " + r +
                  "/cache\nStateDir " + r + "/state\nAccessLog " + r + "/log/access_log\nErrorLog " + r +
                  "/log/error_log\nPageLog " + r + "/log/page_log\nFileDevice Yes\nSandboxing Relaxed\n");
    writeFile(root + "/cupsd.conf", "Listen " + socket().toUtf8() +
                                        "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                        "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                        "</Policy>\n");

    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    m_cupsd.start(cupsd, {"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
    const QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(socket()) && !deadline.hasExpired() && m_cupsd.state() != QProcess::NotRunning)
        QThread::msleep(50);
    if (!QFileInfo::exists(socket())) {
        m_problem = QStringLiteral("cupsd did not start: ") + QString::fromLocal8Bit(m_cupsd.readAll());
        return;
    }
    // Clients on the scheduler's own machine read queue PPDs straight from its ServerRoot.
    qputenv("CUPS_SERVER", socket().toUtf8());
    qputenv("CUPS_SERVERROOT", root.toUtf8());
}

PrivateCups::~PrivateCups()
{
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(5000))
            m_cupsd.kill();
    }
}

QString PrivateCups::addQueue(const QString& name, const QByteArray& ppd)
{
    const QString ppdPath = m_dir.filePath(QStringLiteral("ppd-in/") + name + QStringLiteral(".ppd"));
    const QString output = m_dir.filePath(QStringLiteral("out/") + name + QStringLiteral(".prn"));
    writeFile(ppdPath, ppd);
    QProcess lpadmin;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), socket());
    environment.insert(QStringLiteral("CUPS_SERVERROOT"), m_dir.path());
    lpadmin.setProcessEnvironment(environment);
    lpadmin.start(QStringLiteral("lpadmin"),
                  {"-p", name, "-E", "-v", QStringLiteral("file://") + output, "-P", ppdPath});
    lpadmin.waitForFinished(20000);
    return output;
}

QByteArray PrivateCups::waitForJob(const QString& file, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    qint64 lastSize = -1;
    while (!deadline.hasExpired()) {
        const qint64 size = QFileInfo(file).size();
        if (size > 0 && size == lastSize) {
            QFile job(file);
            return job.open(QIODevice::ReadOnly) ? job.readAll() : QByteArray();
        }
        lastSize = size;
        QThread::msleep(300);
    }
    return {};
}
