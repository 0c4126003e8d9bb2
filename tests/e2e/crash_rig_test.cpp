// The real program killed (SIGKILL to its whole process group, as a forced end or a power cut
// does) at random moments of a batch of label PDFs, started again each time, then let finish:
// every half reaches the printer exactly once, or at most once with an entry that says so.
#include "support/Polling.h"
#include "support/PrivateCups.h"
#include "support/SampleFiles.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <unistd.h>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The titles of the jobs the queue's folder holds: lp names each after the file it printed.
QStringList jobTitles(const QString& queueFolder)
{
    QStringList titles;
    for (const QString& job : QDir(queueFolder).entryList({QStringLiteral("*.pdf")}, QDir::Files))
        titles << QString::fromUtf8(readFile(QDir(queueFolder).filePath(job.chopped(4) + QStringLiteral(".title"))));
    return titles;
}

} // namespace

TEST(CrashRig, KilledAtRandomMomentsEveryHalfIsPrintedOnceOrItsEntrySaysItMayBeMissing)
{
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);

    PrivateCups cups;
    ASSERT_TRUE(cups.problem().isEmpty()) << cups.problem().toStdString();
    const QString envios = cups.addQueue(
        QStringLiteral("Envios"), readFile(QStringLiteral(TEST_DATA_DIR "/../../tools/cups/label-saver.ppd")));

    TempTree work;
    const QString source = work.mkdir(QStringLiteral("origem"));
    const QString destination = work.mkdir(QStringLiteral("destino"));
    work.write(QStringLiteral("taluvoprint.cfg"),
               QStringLiteral("gs\r\nEtiqueta + Danfe Simplificado\r\nEnvios\r\nEnvios\r\nEnvios\r\n%1\r\n%2\r\n1\r\n")
                   .arg(source, destination)
                   .toUtf8());
    const QString sample = work.filePath(QStringLiteral("sample.pdf"));
    SampleLabels::writePdf(sample);
    constexpr int kFiles = 10;
    auto name = [](int i) { return QStringLiteral("pedido_%1").arg(i, 2, 10, QLatin1Char('0')); };
    for (int i = 1; i <= kFiles; ++i)
        QFile::copy(sample, QDir(source).filePath(name(i) + QStringLiteral("_labels.pdf")));

    auto start = [&](QProcess& program) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(work.path());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        // A group of its own, so that the kill takes its helpers with it.
        program.setChildProcessModifier([] { ::setpgid(0, 0); });
        program.start(QStringLiteral(TALUVOPRINT_PATH), {});
        return program.waitForStarted();
    };
    auto labelFilesLeft = [&] {
        return QDir(source).entryList({QStringLiteral("*_labels.pdf")}, QDir::Files).size();
    };

    constexpr int kKills = 6;
    for (int kill = 0; kill < kKills && labelFilesLeft() > 0; ++kill) {
        const qsizetype before = labelFilesLeft();
        QProcess program;
        ASSERT_TRUE(start(program));
        // Some time into the work: a start first lets the files it finds settle.
        waitFor([&] { return labelFilesLeft() < before; }, 15000, 20);
        QThread::msleep(random.bounded(0, 1200));
        ::kill(-static_cast<pid_t>(program.processId()), SIGKILL);
        ASSERT_TRUE(program.waitForFinished(10000));
    }

    QProcess program;
    ASSERT_TRUE(start(program));
    // Done once every file is taken, the journal holds nothing open (the files the kills left
    // half done are finished by the first cycle, which may come a tick after the start), and the
    // queue has had time to take what was sent.
    const QString journal = work.filePath(QStringLiteral("taluvoprint.journal"));
    const bool taken = waitFor([&] { return labelFilesLeft() == 0 && readFile(journal).isEmpty(); }, 120000);
    qsizetype jobs = -1;
    const bool settled = taken && waitFor(
                                      [&] {
                                          const qsizetype now = jobTitles(envios).size();
                                          const bool same = now == jobs;
                                          jobs = now;
                                          return same;
                                      },
                                      60000, 3000);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    if (!program.waitForFinished(15000)) {
        program.kill();
        program.waitForFinished();
    }
    ASSERT_TRUE(taken) << QDir(source).entryList(QDir::Files).join(", ").toStdString() << "\njournal:\n"
                       << readFile(journal).toStdString();
    ASSERT_TRUE(settled);

    const QStringList titles = jobTitles(envios);
    const QString history = QString::fromUtf8(readFile(work.filePath(QStringLiteral("taluvoprint-historico.txt"))));
    for (int i = 1; i <= kFiles; ++i) {
        SCOPED_TRACE(name(i).toStdString());
        for (const char* half : {"etiqueta", "danfe"}) {
            SCOPED_TRACE(half);
            const QRegularExpression title(QStringLiteral("^%1_processado\\d+_%2\\.pdf$").arg(name(i), half));
            const qsizetype printed = titles.filter(title).size();
            EXPECT_LE(printed, 1) << titles.join(", ").toStdString();
            if (printed == 0) {
                const QRegularExpression told(QStringLiteral("%1_processado\\d+\\.pdf INTERROMPIDO").arg(name(i)));
                EXPECT_TRUE(history.contains(told)) << history.toStdString();
            }
        }
    }
    EXPECT_FALSE(history.contains(QStringLiteral(" ERRO"))) << history.toStdString();
}
