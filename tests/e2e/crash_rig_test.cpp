// The real program killed (SIGKILL to its whole process group, as a forced end or a power cut
// does) at random moments of a batch of label PDFs, A4 documents and ALM files, started again
// each time, then let finish: every half, document and label row reaches its printer exactly
// once, or at most once with an entry that says so. The same holds for two stations, each with its own working folder, on
// one source folder.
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
    for (int i = 1; i <= kFiles; ++i)
        QFile::copy(sample, QDir(source).filePath(name(i) + QStringLiteral("_labels.pdf")));
    for (int i = 1; i <= kDocuments; ++i)
        QFile::copy(sample, QDir(source).filePath(document(i) + QStringLiteral(".pdf")));
    for (int i = 1; i <= kAlmFiles; ++i) {
        QFile alm(QDir(source).filePath(almFile(i) + QStringLiteral(".alm")));
        ASSERT_TRUE(alm.open(QIODevice::WriteOnly));
        alm.write(QStringLiteral("ALM\r\n789100010000%1\r\nCamiseta\r\n%2\r\nCor\r\n").arg(i).arg(almSku(i)).toUtf8());
    }

    auto filesLeft = [&] {
        return QDir(source)
            .entryList({QStringLiteral("*_labels.pdf"), QStringLiteral("boleto_??.pdf"),
                        QStringLiteral("estoque_??.alm")},
                       QDir::Files)
            .size();
    };

    // Every station runs; one of them at a time is killed at a random moment and started again.
    for (const auto& station : stations)
        ASSERT_TRUE(station->start());
    constexpr int kKills = 6;
    for (int kill = 0; kill < kKills && filesLeft() > 0; ++kill) {
        const qsizetype before = filesLeft();
        // Some time into the work: a start first lets the files it finds settle.
        waitFor([&] { return filesLeft() < before; }, 15000, 20);
        QThread::msleep(random.bounded(0, 1200));
        Station& killed = *stations.at(random.bounded(stationCount));
        ASSERT_TRUE(killed.kill());
        ASSERT_TRUE(killed.start());
    }

    // Done once every file is taken, no journal holds anything open (the files the kills left
    // half done are finished by the first cycle, which may come a tick after the start), and the
    // queue has had time to take what was sent.
    auto journalsEmpty = [&] {
        return std::all_of(stations.cbegin(), stations.cend(),
                           [](const auto& station) { return readFile(station->journal()).isEmpty(); });
    };
    const bool taken = waitFor([&] { return filesLeft() == 0 && journalsEmpty(); }, 120000);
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
    QString journals;
    for (const auto& station : stations) {
        station->end();
        journals += QString::fromUtf8(readFile(station->journal()));
    }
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
                const QRegularExpression told(
                    QStringLiteral("%1_processado\\d+\\.pdf INTERROMPIDO").arg(name(i)));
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
            const QRegularExpression told(
                QStringLiteral("%1\\.processado\\d+\\.pdf INTERROMPIDO").arg(document(i)));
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
            const QRegularExpression told(QStringLiteral("%1_processado\\d+\\.alm INTERROMPIDO").arg(almFile(i)));
            EXPECT_TRUE(history.contains(told)) << history.toStdString();
        }
    }
    // Neither station tells of an error, not even for a file the other took.
    EXPECT_FALSE(history.contains(QStringLiteral(" ERRO"))) << history.toStdString();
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
