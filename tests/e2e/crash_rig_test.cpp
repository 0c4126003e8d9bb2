// The real program killed (SIGKILL to its whole process group, as a forced end or a power cut
// does) at random moments of a batch of label PDFs, A4 documents and ALM files, its start and
// journal replay included, started again each time, then let finish: every half, document and
// label row reaches its printer exactly once, or at most once with an entry that says so. A
// queue refuses jobs for a while, and a stage switched off between kills has its open records
// named and closed at the next start, so no journal keeps them. The same holds for two stations, each with its
// own working folder, on one source folder.
#include "ProgramStation.h"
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

#include <algorithm>
#include <csignal>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// What the entry of a file not printed says: it was stopped, or its queue refused it.
const QString kNotPrinted = QStringLiteral(" (INTERROMPIDO|ERRO AO IMPRIMIR)");

void killAtRandomAndFinish(int stationCount)
{
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);

    PrivateCups cups;
    ASSERT_TRUE(cups.problem().isEmpty()) << cups.problem().toStdString();
    const QByteArray ppd = readFile(QStringLiteral(TEST_DATA_DIR "/../../tools/cups/label-saver.ppd"));
    const QString envios = cups.addQueue(QStringLiteral("Envios"), ppd);
    const QString a4 = cups.addQueue(QStringLiteral("A4"), ppd);

    TempTree shared;
    const QString source = shared.mkdir(QStringLiteral("origem"));
    std::vector<std::unique_ptr<Station>> stations;
    for (int i = 0; i < stationCount; ++i) {
        stations.push_back(std::make_unique<Station>());
        stations.back()->configure(source);
    }
    const QString sample = shared.filePath(QStringLiteral("sample.pdf"));
    SampleLabels::writePdf(sample);
    constexpr int kFiles = 10;
    constexpr int kDocuments = 4;
    constexpr int kAlmFiles = 3;
    auto name = [](int i) { return QStringLiteral("pedido_%1").arg(i, 2, 10, QLatin1Char('0')); };
    auto document = [](int i) { return QStringLiteral("boleto_%1").arg(i, 2, 10, QLatin1Char('0')); };
    auto almFile = [](int i) { return QStringLiteral("estoque_%1").arg(i, 2, 10, QLatin1Char('0')); };
    auto almSku = [](int i) { return QStringLiteral("SKU-ALM-%1").arg(i, 2, 10, QLatin1Char('0')); };
    // Made in a folder beside the source and moved in a few at a time, as downloads arrive, so
    // that there is work at every kill.
    const QString arriving = shared.mkdir(QStringLiteral("chegando"));
    for (int i = 1; i <= kFiles; ++i)
        QFile::copy(sample, QDir(arriving).filePath(name(i) + QStringLiteral("_labels.pdf")));
    for (int i = 1; i <= kDocuments; ++i)
        QFile::copy(sample, QDir(arriving).filePath(document(i) + QStringLiteral(".pdf")));
    for (int i = 1; i <= kAlmFiles; ++i) {
        QFile alm(QDir(arriving).filePath(almFile(i) + QStringLiteral(".alm")));
        ASSERT_TRUE(alm.open(QIODevice::WriteOnly));
        alm.write(QStringLiteral("ALM\r\n789100010000%1\r\nCamiseta\r\n%2\r\nCor\r\n").arg(i).arg(almSku(i)).toUtf8());
    }
    QStringList toArrive = QDir(arriving).entryList(QDir::Files);
    auto arrive = [&](qsizetype count) {
        for (; count > 0 && !toArrive.isEmpty(); --count) {
            const QString file = toArrive.takeAt(random.bounded(static_cast<int>(toArrive.size())));
            QFile::rename(QDir(arriving).filePath(file), QDir(source).filePath(file));
        }
    };
    arrive(5);

    auto filesLeft = [&](bool documentsToo) {
        QStringList names{QStringLiteral("*_labels.pdf"), QStringLiteral("estoque_??.alm")};
        if (documentsToo)
            names << QStringLiteral("boleto_??.pdf");
        return QDir(source).entryList(names, QDir::Files).size();
    };
    auto journalsEmpty = [&] {
        return std::all_of(stations.cbegin(), stations.cend(),
                           [](const auto& station) { return readFile(station->journal()).isEmpty(); });
    };
    QString journals;
    auto keepJournals = [&] {
        for (const auto& station : stations)
            journals += QString::fromUtf8(readFile(station->journal())) + QStringLiteral("--\n");
    };
    auto restartAll = [&](const QString& documents) {
        for (const auto& station : stations) {
            ASSERT_TRUE(station->kill());
            station->configure(source, documents);
            ASSERT_TRUE(station->start());
        }
    };

    // Every station runs; one of them at a time is killed at a random moment, during its start
    // and the replay of its journal as well as during the work, and started again. Meanwhile a
    // queue refuses jobs for a while, and once every station is started again with the A4
    // documents' stage switched off.
    const QStringList queues{QStringLiteral("Envios"), QStringLiteral("A4")};
    auto setRefusing = [](const QString& queue, bool refuse) {
        QProcess::execute(refuse ? QStringLiteral("cupsreject") : QStringLiteral("cupsaccept"), {queue});
    };
    for (const auto& station : stations)
        ASSERT_TRUE(station->start());
    constexpr int kKills = 8;
    const int switchOffAt = random.bounded(1, kKills - 1);
    for (int kill = 0; kill < kKills; ++kill) {
        arrive(2);
        QThread::msleep(random.bounded(300, 9001));
        // Now and then a queue refuses jobs until the next kill.
        for (const QString& queue : queues)
            setRefusing(queue, false);
        if (random.bounded(4) == 0)
            setRefusing(queues.at(random.bounded(2)), true);
        if (kill == switchOffAt) {
            restartAll(QString());
            continue;
        }
        Station& killed = *stations.at(random.bounded(stationCount));
        ASSERT_TRUE(killed.kill());
        ASSERT_TRUE(killed.start());
    }
    for (const QString& queue : queues)
        setRefusing(queue, false);
    arrive(toArrive.size());
    // With the documents' stage off, the rest is taken, and no journal keeps a record open: those
    // of the stage switched off were named and closed at the start.
    const bool takenWithDocumentsOff =
        waitFor([&] { return filesLeft(false) == 0 && journalsEmpty(); }, 120000);
    keepJournals();
    // Switched on again, the documents not yet taken are.
    restartAll(QStringLiteral("*boleto*"));
    // Done once every file is taken, no journal holds anything open (the files the kills left
    // half done are finished by the first cycle, which may come a tick after the start), and the
    // queue has had time to take what was sent.
    const bool taken = waitFor([&] { return filesLeft(true) == 0 && journalsEmpty(); }, 120000);
    qsizetype jobs = -1;
    const bool settled = taken && waitFor(
                                      [&] {
                                          const qsizetype now =
                                              jobTitles(envios).size() + jobTitles(a4).size();
                                          const bool same = now == jobs;
                                          jobs = now;
                                          return same;
                                      },
                                      60000, 3000);
    for (const auto& station : stations)
        station->end();
    keepJournals();
    ASSERT_TRUE(takenWithDocumentsOff) << QDir(source).entryList(QDir::Files).join(", ").toStdString()
                                       << "\njournals:\n" << journals.toStdString();
    ASSERT_TRUE(taken) << QDir(source).entryList(QDir::Files).join(", ").toStdString() << "\njournals:\n"
                       << journals.toStdString();
    ASSERT_TRUE(settled);

    const QStringList titles = jobTitles(envios);
    QString history;
    for (const auto& station : stations)
        history += station->history();
    for (int i = 1; i <= kFiles; ++i) {
        SCOPED_TRACE(name(i).toStdString());
        for (const char* half : {"etiqueta", "danfe"}) {
            SCOPED_TRACE(half);
            const QRegularExpression title(QStringLiteral("^%1_processado\\d+_%2\\.pdf$").arg(name(i), half));
            const qsizetype printed = titles.filter(title).size();
            EXPECT_LE(printed, 1) << titles.join(", ").toStdString();
            if (printed == 0) {
                const QRegularExpression told(QStringLiteral("%1_processado\\d+\\.pdf%2").arg(name(i), kNotPrinted));
                EXPECT_TRUE(history.contains(told)) << history.toStdString();
            }
        }
    }
    const QStringList documents = jobTitles(a4);
    for (int i = 1; i <= kDocuments; ++i) {
        SCOPED_TRACE(document(i).toStdString());
        const qsizetype printed =
            documents
                .filter(QRegularExpression(QStringLiteral("^%1\\.processado\\d+\\.pdf$").arg(document(i))))
                .size();
        EXPECT_LE(printed, 1) << documents.join(", ").toStdString();
        if (printed == 0) {
            const QRegularExpression told(QStringLiteral("%1\\.processado\\d+\\.pdf%2").arg(document(i), kNotPrinted));
            EXPECT_TRUE(history.contains(told)) << history.toStdString();
        }
    }
    // An ALM file's label row is drawn by the program: its job is told by the SKU printed on it.
    QStringList labelRows;
    for (const QString& job : QDir(envios).entryList({QStringLiteral("*.pdf")}, QDir::Files))
        labelRows << run(QStringLiteral("pdftotext"), {QDir(envios).filePath(job), QStringLiteral("-")}).output;
    for (int i = 1; i <= kAlmFiles; ++i) {
        SCOPED_TRACE(almFile(i).toStdString());
        const qsizetype printed = labelRows.filter(almSku(i)).size();
        EXPECT_LE(printed, 1);
        if (printed == 0) {
            // A refused row leaves the entry as the file was found.
            const QRegularExpression told(
                QStringLiteral("%1(_processado\\d+)?\\.alm%2").arg(almFile(i), kNotPrinted));
            EXPECT_TRUE(history.contains(told)) << history.toStdString();
        }
    }
    // Neither station tells of an error but a refused print, not even for a file the other took.
    EXPECT_FALSE(history.contains(QRegularExpression(QStringLiteral(" ERRO(?! AO IMPRIMIR)"))))
        << history.toStdString();
    EXPECT_FALSE(history.contains(QStringLiteral("não pode ser impresso"))) << history.toStdString();
}

} // namespace

TEST(CrashRig, KilledAtRandomMomentsEveryHalfIsPrintedOnceOrItsEntrySaysItMayBeMissing)
{
    killAtRandomAndFinish(1);
}

TEST(CrashRig, TwoStationsOnOneFolderKilledAtRandomMomentsPrintEveryHalfOnce)
{
    killAtRandomAndFinish(2);
}
