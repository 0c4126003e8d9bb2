// The real program on a disk that fails the print journal's flushes from the Nth on (fdatasync
// interposed): once a record cannot be flushed the cycles stop, so a file dropped in later waits;
// a start on a healthy disk then finishes what was left: every label half, document and label
// row printed once at most, and one not printed named in the log.
#include "ProgramStation.h"
#include "support/Polling.h"
#include "support/PrivateCups.h"
#include "support/SampleFiles.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QThreadPool>

#include <functional>

namespace {

struct FaultRun
{
    int journalFlushes = 0; // those the first run made, failed ones included
};

// A file whose parts print, by their job titles (a label row drawn by the program: by a text
// printed on it), and the entry that names one not printed.
struct PrintedPart
{
    const char* part;
    QString title;
    QString entry;
    QString text = {};
};

struct FileToDrop
{
    QString name;
    std::function<void(const QString& path)> write = [](const QString& path) { SampleLabels::writePdf(path); };
};

// A queue's jobs as their titles and the text printed on them, the job files named in `skip` left out.
struct Jobs
{
    QStringList files;
    QStringList titles;
    QStringList texts;
};

Jobs jobsOf(const QStringList& queues, const QStringList& skip = {})
{
    Jobs jobs;
    for (const QString& queue : queues) {
        for (const QString& job : QDir(queue).entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
            const QString path = QDir(queue).filePath(job);
            jobs.files << path;
            if (skip.contains(path))
                continue;
            jobs.titles << QString::fromUtf8(readFile(path.chopped(4) + QStringLiteral(".title")));
            jobs.texts << run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).output;
        }
    }
    return jobs;
}

// The two queues of one run, by name and by the folder their jobs are saved in.
struct Queues
{
    QString shipping;
    QString a4;
    QString enviosFolder;
    QString a4Folder;
};

// `file` (a label PDF, an A4 document or an ALM file), the journal's flushes failing from
// `failFrom` on (0: never), then a start on a healthy disk. What the queues got is checked here
// against `parts`; returns the flush count.
FaultRun runWithFlushesFailingFrom(int failFrom, const FileToDrop& file, const QList<PrintedPart>& parts,
                                   const Queues& queues)
{
    FaultRun result;
    TempTree shared;
    const QString source = shared.mkdir(QStringLiteral("origem"));
    const QString& envios = queues.enviosFolder;
    const QString& a4 = queues.a4Folder;
    Station station;
    station.shippingQueue = queues.shipping;
    station.a4Queue = queues.a4;
    station.configure(source);
    file.write(QDir(source).filePath(file.name));
    const QStringList jobsBefore = jobsOf({envios, a4}).files;
    const QString flushCount = shared.filePath(QStringLiteral("flushes"));
    auto flushes = [&] { return static_cast<int>(readFile(flushCount).count('\n')); };
    auto foundNamesLeft = [&] {
        return QDir(source).entryList(
            {QStringLiteral("*_labels.pdf"), QStringLiteral("boleto_??.pdf"), QStringLiteral("estoque_??.alm")},
            QDir::Files);
    };

    QProcessEnvironment faulty;
    faulty.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(JOURNAL_FLUSH_SHIM_PATH));
    // A sanitizer build wants its own library first; the shim only wraps fdatasync.
    faulty.insert(QStringLiteral("ASAN_OPTIONS"),
                  qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":verify_asan_link_order=0"));
    faulty.insert(QStringLiteral("TALUVO_JOURNAL_FLUSH_COUNT"), flushCount);
    if (failFrom > 0)
        faulty.insert(QStringLiteral("TALUVO_JOURNAL_FLUSH_FAILS_FROM"), QString::number(failFrom));
    EXPECT_TRUE(station.start(faulty));
    if (failFrom == 0) {
        EXPECT_TRUE(waitFor([&] { return foundNamesLeft().isEmpty() && readFile(station.journal()).isEmpty(); }, 60000));
        station.end();
        result.journalFlushes = flushes();
        return result;
    }
    // The failing flush comes: a journal that is written without flushing never gets there.
    EXPECT_TRUE(waitFor([&] { return flushes() >= failFrom; }, 30000)) << "journal flushes: " << flushes();
    // The cycles stopped: a file dropped in from then on is left alone.
    QThread::msleep(500);
    SampleLabels::writePdf(QDir(source).filePath(QStringLiteral("boleto_99.pdf")));
    QThread::msleep(4000);
    EXPECT_TRUE(QFile::exists(QDir(source).filePath(QStringLiteral("boleto_99.pdf"))))
        << "a cycle ran after the journal failed";
    station.end();

    // A start on a healthy disk finishes what is left.
    EXPECT_TRUE(station.start());
    EXPECT_TRUE(waitFor([&] { return foundNamesLeft().isEmpty() && readFile(station.journal()).isEmpty(); }, 60000))
        << foundNamesLeft().join(", ").toStdString() << "\njournal:\n"
        << readFile(station.journal()).toStdString();
    qsizetype jobs = -1;
    waitFor(
        [&] {
            const qsizetype now = jobTitles(envios).size() + jobTitles(a4).size();
            return std::exchange(jobs, now) == now;
        },
        30000, 1000);
    station.end();

    const Jobs received = jobsOf({envios, a4}, jobsBefore);
    const QString history = station.history();
    const PrintedPart dropped{"document dropped in later", "^boleto_99\\.processado\\d+\\.pdf$", "$^"};
    for (const PrintedPart& part : parts + QList<PrintedPart>{dropped}) {
        SCOPED_TRACE(part.part);
        const qsizetype printed = part.text.isEmpty() ? received.titles.filter(QRegularExpression(part.title)).size()
                                                      : received.texts.filter(part.text).size();
        EXPECT_LE(printed, 1) << received.titles.join(", ").toStdString();
        if (printed == 0) {
            EXPECT_TRUE(history.contains(QRegularExpression(part.entry))) << history.toStdString();
        }
    }
    return result;
}

void failEachFlushInTurn(const FileToDrop& file, const QList<PrintedPart>& parts)
{
    PrivateCups cups;
    ASSERT_TRUE(cups.problem().isEmpty()) << cups.problem().toStdString();
    const QByteArray ppd = readFile(QStringLiteral(TEST_DATA_DIR "/../../tools/cups/label-saver.ppd"));
    auto queuesOfRun = [&](int failFrom) {
        const QString shipping = QStringLiteral("Envios_%1").arg(failFrom);
        const QString a4 = QStringLiteral("A4_%1").arg(failFrom);
        return Queues{shipping, a4, cups.addQueue(shipping, ppd), cups.addQueue(a4, ppd)};
    };

    const int healthy = runWithFlushesFailingFrom(0, file, parts, queuesOfRun(0)).journalFlushes;
    // At least a claim, a hand-over and an end of a part, and a close.
    ASSERT_GE(healthy, 4);
    // The runs wait on the program most of their time: a few at once, each a station with
    // queues of its own.
    QList<Queues> queues;
    for (int failFrom = 1; failFrom <= healthy; ++failFrom)
        queues << queuesOfRun(failFrom);
    QThreadPool runs;
    runs.setMaxThreadCount(4);
    for (int failFrom = 1; failFrom <= healthy; ++failFrom) {
        runs.start([&, failFrom] {
            SCOPED_TRACE(testing::Message() << "flushes failing from the " << failFrom << "th of " << healthy);
            runWithFlushesFailingFrom(failFrom, file, parts, queues.at(failFrom - 1));
        });
    }
    runs.waitForDone();
}

} // namespace

TEST(JournalDiskFault, ALabelPdfLosesNothingAndPrintsNothingTwiceWhateverFlushFails)
{
    failEachFlushInTurn({QStringLiteral("pedido_01_labels.pdf")},
                        {{"label half", "^pedido_01_processado\\d+_etiqueta\\.pdf$",
                          "pedido_01_processado\\d+\\.pdf INTERROMPIDO"},
                         {"DANFE half", "^pedido_01_processado\\d+_danfe\\.pdf$",
                          "pedido_01_processado\\d+\\.pdf INTERROMPIDO"}});
}

TEST(JournalDiskFault, AnA4DocumentLosesNothingAndPrintsNothingTwiceWhateverFlushFails)
{
    failEachFlushInTurn({QStringLiteral("boleto_01.pdf")},
                        {{"A4 document", "^boleto_01\\.processado\\d+\\.pdf$",
                          "boleto_01\\.processado\\d+\\.pdf INTERROMPIDO"}});
}

TEST(JournalDiskFault, AnAlmFileLosesNothingAndPrintsNothingTwiceWhateverFlushFails)
{
    // Four labels: a row of three and a row of one, each its own job.
    const auto write = [](const QString& path) {
        QFile alm(path);
        ASSERT_TRUE(alm.open(QIODevice::WriteOnly));
        for (int i = 1; i <= 4; ++i)
            alm.write(QStringLiteral("ALM\r\n78910001000%1\r\nCamiseta\r\nSKU-FALHA-%1\r\nCor\r\n").arg(i).toUtf8());
    };
    const QString interrupted = QStringLiteral("estoque_01_processado\\d+\\.alm INTERROMPIDO");
    failEachFlushInTurn({QStringLiteral("estoque_01.alm"), write},
                        {{"first row", {}, interrupted, QStringLiteral("SKU-FALHA-1")},
                         {"second row", {}, interrupted, QStringLiteral("SKU-FALHA-4")}});
}
