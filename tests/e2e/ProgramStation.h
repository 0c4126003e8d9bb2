#pragma once
// The real program in a working folder of its own, as the end-to-end tests start, kill and end
// it, and what its printers' queues received.
#include "support/TempTree.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <csignal>
#include <unistd.h>

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The titles of the jobs the queue's folder holds: lp names each after the file it printed.
inline QStringList jobTitles(const QString& queueFolder)
{
    QStringList titles;
    for (const QString& job : QDir(queueFolder).entryList({QStringLiteral("*.pdf")}, QDir::Files))
        titles << QString::fromUtf8(
            readFile(QDir(queueFolder).filePath(job.chopped(4) + QStringLiteral(".title"))));
    return titles;
}

// A copy of the program in a working folder of its own, with its own settings, log and journal.
struct Station
{
    TempTree work;
    QString destination = work.mkdir(QStringLiteral("destino"));
    QProcess program;
    // The CUPS queues its settings name: labels and DANFEs, and A4 documents.
    QString shippingQueue = QStringLiteral("Envios");
    QString a4Queue = QStringLiteral("A4");

    QString journal() const { return work.filePath(QStringLiteral("taluvoprint.journal")); }
    QString history() const
    {
        return QString::fromUtf8(readFile(work.filePath(QStringLiteral("taluvoprint-historico.txt"))));
    }

    // `documents`: the name pattern of the A4 documents; none switches their stage off.
    void configure(const QString& source, const QString& documents = QStringLiteral("*boleto*"))
    {
        work.write(QStringLiteral("taluvoprint.cfg"),
                   QStringLiteral("gs\r\nEtiqueta + Danfe "
                                  "Simplificado\r\n%1\r\n%1\r\n%2\r\n%3\r\n%4\r\n1\r\n%5\r\n")
                       .arg(shippingQueue, a4Queue, source, destination, documents)
                       .toUtf8());
    }

    // `extra`: variables added to this process's environment for the program.
    bool start(const QProcessEnvironment& extra = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(extra);
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(work.path());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        // A group of its own, so that the kill takes its helpers with it.
        program.setChildProcessModifier([] { ::setpgid(0, 0); });
        program.start(QStringLiteral(TALUVOPRINT_PATH), {});
        return program.waitForStarted();
    }

    bool kill()
    {
        ::kill(-static_cast<pid_t>(program.processId()), SIGKILL);
        return program.waitForFinished(10000);
    }

    void end()
    {
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        if (!program.waitForFinished(15000)) {
            program.kill();
            program.waitForFinished();
        }
    }
};
