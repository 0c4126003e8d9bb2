/*
 * Runs CycleReport over entries written to a PrintLog between begin() and end(), and checks the
 * Outcome: which failures are new, how many files are failing, and when a file was last handled.
 * Each test builds a ReportBench, in which the report shares one log and one clock with the test,
 * and each call of cycle() plays one cycle. The report carries failures over from cycle to cycle,
 * so the calls within a test depend on their order. The files are really written, renamed and
 * removed in a temporary folder, since a failure counts only while its file lies where it failed.
 */
#include "cycle/CycleReport.h"
#include "support/Doubles.h"
#include "cycle/LogTexts.h"
#include "cycle/PrintLog.h"
#include "support/TempTree.h"

#include <QFile>
#include <gtest/gtest.h>

// GoogleTest finds this printer by argument-dependent lookup, so it must stay in the global
// namespace, where CycleReport is. Inside the unnamed namespace below it would not be found.
void PrintTo(const CycleReport::Failure& failure, std::ostream* out)
{
    *out << '{' << failure.path.toStdString() << " | " << failure.error.toStdString() << '}';
}

namespace {

using Failures = QList<CycleReport::Failure>;

struct ReportBench
{
    TempTree folder;
    PrintLog log;
    FakeClock clock;
    // A reference into the optional held by the clock: assigning to it moves the time the report
    // sees. It needs `clock` declared before it.
    QDateTime& now = clock.at.emplace(QDate(2026, 12, 13), QTime(14, 3, 22));
    // Members are initialised in the order of their declaration, so the report comes after the log
    // and the clock it is given.
    CycleReport report{log, clock};

    // One cycle in which the stages write the log as `stage` does.
    CycleReport::Outcome cycle(const std::function<void(PrintLog&)>& stage = {})
    {
        // The report tells only what is written after this call, so it has to come before the
        // stage.
        report.begin();
        // An empty function stands for a cycle that wrote nothing; calling it would throw
        // std::bad_function_call.
        if (stage)
            stage(log);
        return report.end();
    }
};

// The ways the stages write a file's entry, and what of it is a failure.
TEST(CycleReport, TellsTheFileAndTheErrorOfEachFailedEntry)
{
    struct Case
    {
        const char* name;
        // Writes the log for the file at `path`, as a stage does.
        std::function<void(PrintLog&, const QString& path)> write;
        // Null and empty differ here: "" expects a failure that carries no error text, QString()
        // expects no failure at all.
        QString error; // expected; no failure when null
    };
    const QString processed = LogTexts::kProcessed + "/origem/x_processado17.pdf";
    const Case cases[] = {
        {"error appended to the bare path",
         [](PrintLog& log, const QString& p) { log.appendText(log.add(p), LogTexts::kFullError); },
         "ERRO AO IMPRIMIR ETIQUETAS DO FULL"},
        {"the file refused its new name",
         [](PrintLog& log, const QString& p) { log.appendText(log.add(p), LogTexts::kRenameError); },
         "ERRO AO RENOMEAR O ARQUIVO"},
        {"print error after the processed text and the halves",
         [&](PrintLog& log, const QString& p) {
             const int item = log.add(p);
             // This replaces the found path in the entry by the text with the new name, yet the
             // failure is expected under the found path. The report therefore cannot take the path
             // from the entry's final text.
             log.setText(item, processed);
             log.add(LogTexts::kLabelHalf + "/origem/x_etiqueta.pdf");
             log.add(LogTexts::kDanfeHalf + "/origem/x_danfe.pdf");
             // The error goes to the file's own entry, which by now has the two halves after it,
             // so looking at the last entry alone would miss it.
             log.appendText(item, LogTexts::kLabelPrintError);
         },
         "ERRO AO IMPRIMIR ETIQUETA"},
        {"a program that did not end in time",
         [&](PrintLog& log, const QString& p) {
             const int item = log.add(p);
             log.setText(item, processed);
             log.appendText(item, LogTexts::failure(LogTexts::kA4Error, true));
         },
         "ERRO AO IMPRIMIR DOCUMENTO A4 (NÃO TERMINOU A TEMPO)"},
        {"rejected content",
         [](PrintLog& log, const QString& p) {
             log.setText(log.add(p), LogTexts::kFaulty + "/origem/x_processado17.alm");
         },
         ""},
        {"rejected with the stage's error",
         [&](PrintLog& log, const QString& p) {
             log.setText(log.add(p),
                         LogTexts::kFaulty + "/origem/x_processado17.pdf" + LogTexts::kDanfeProcessError);
         },
         "ERRO AO PROCESSAR DANFE"},
        {"handled in a folder whose name reads like an error",
         [](PrintLog& log, const QString& p) {
             // The error's words stand inside the path here, with more of the path after them, so
             // searching the whole entry for them would report a handled file as failed.
             log.setText(log.add(p), LogTexts::kProcessed + "/origem/ ERRO AO PROCESSAR/x.processado17.pdf");
             log.add(LogTexts::kA4Document + "/origem/ ERRO AO PROCESSAR/x.pdf");
         },
         QString()},
        {"a listed file that had vanished",
         [](PrintLog& log, const QString& p) { log.add(LogTexts::vanished(p)); }, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportBench bench;
        const QString path = bench.folder.write("x.pdf");
        // With this entry the cycle's first entry is not the log's first, so the report has to
        // start from where the log stood at begin().
        bench.log.add("/origem/anterior.pdf"); // an entry of an earlier cycle

        const CycleReport::Outcome outcome = bench.cycle([&](PrintLog& log) { c.write(log, path); });

        EXPECT_EQ(outcome.newFailures, c.error.isNull() ? Failures() : Failures({{path, c.error}}));
        EXPECT_EQ(outcome.failingFiles, c.error.isNull() ? 0 : 1);
    }
}

TEST(CycleReport, AFileFailingEveryCycleIsToldOnceWhileItLiesWhereItFailed)
{
    ReportBench bench;
    const QString path = bench.folder.write("123_labels.pdf");
    const QString other = bench.folder.write("55.alm");
    // Makes a stage that fails `path` with the given error. The error is captured by value because
    // the returned function outlives this parameter; the path and the bench outlive both.
    auto fails = [&](const QString& error) {
        return [&, error](PrintLog& log) { log.appendText(log.add(path), error); };
    };

    CycleReport::Outcome outcome = bench.cycle([&](PrintLog& log) {
        fails(LogTexts::kProcessError)(log);
        log.appendText(log.add(other), LogTexts::kAlmError);
    });
    EXPECT_EQ(outcome.newFailures, Failures({{path, "ERRO AO PROCESSAR"},
                                             {other, "ERRO AO IMPRIMIR ETIQUETAS DO QUONDEX ALMOXARIFADO"}}));
    EXPECT_EQ(outcome.failingFiles, 2);

    outcome = bench.cycle(fails(LogTexts::kProcessError));
    EXPECT_EQ(outcome.newFailures, Failures()) << "the same file with the same error again";
    // The .alm file got no entry in this cycle and still counts: a failure lasts until its file
    // leaves or is handled, not until the next cycle.
    EXPECT_EQ(outcome.failingFiles, 2);

    outcome = bench.cycle(); // a cycle that stopped at a check
    EXPECT_EQ(outcome.failingFiles, 2);

    // A failure is known by its error as well as by its file: the path is the one told before,
    // only the error has changed.
    outcome = bench.cycle(fails(LogTexts::kLabelPrintError));
    EXPECT_EQ(outcome.newFailures, Failures({{path, "ERRO AO IMPRIMIR ETIQUETA"}}))
        << "another error is news";

    // Given its new name, the file fails no more; one put there again fails anew.
    ASSERT_TRUE(QFile::rename(path, path + ".old"));
    ASSERT_TRUE(QFile::remove(other));
    // Both ways of leaving count, the rename and the removal: the two failures end without any log
    // entry.
    EXPECT_EQ(bench.cycle().failingFiles, 0);
    bench.folder.write("123_labels.pdf");
    outcome = bench.cycle(fails(LogTexts::kLabelPrintError));
    EXPECT_EQ(outcome.newFailures, Failures({{path, "ERRO AO IMPRIMIR ETIQUETA"}}));

    // A new download replacing it under the same name, failing the same way, is another file.
    bench.folder.write("123_labels.pdf", "%PDF outro pedido");
    outcome = bench.cycle(fails(LogTexts::kLabelPrintError));
    EXPECT_EQ(outcome.newFailures, Failures({{path, "ERRO AO IMPRIMIR ETIQUETA"}}));
    // The replacement is remembered in its turn, so its second identical failure is not told.
    EXPECT_EQ(bench.cycle(fails(LogTexts::kLabelPrintError)).newFailures, Failures());
}

TEST(CycleReport, AHandledFileSetsTheTimeAndEndsItsFailure)
{
    ReportBench bench;
    const QString path = bench.folder.write("boleto.pdf");
    // Until a file has been handled the time is invalid, rather than the time of the cycle.
    EXPECT_FALSE(bench.cycle().lastHandled.isValid());

    bench.cycle([&](PrintLog& log) { log.appendText(log.add(path), LogTexts::kA4Error); });
    // A copy is needed: `bench.now` is a reference that moves with the clock further down.
    const QDateTime handledAt = bench.now;
    // Printed at last, though its new name was refused: it no longer counts as failing.
    CycleReport::Outcome outcome =
        bench.cycle([&](PrintLog& log) { log.setText(log.add(path), LogTexts::kProcessed + path + ".x"); });
    EXPECT_EQ(outcome.lastHandled, handledAt);
    // The file still lies at its found path, so it is the processed entry that ends the failure
    // here, not a missing file.
    EXPECT_EQ(outcome.failingFiles, 0);

    // Without moving the clock, a time that was kept and one that was set again would be equal,
    // and the next check would prove nothing.
    bench.now = bench.now.addSecs(60);
    EXPECT_EQ(bench.cycle().lastHandled, handledAt) << "a cycle that handled nothing keeps the time";
    outcome = bench.cycle([&](PrintLog& log) { log.appendText(log.add(path), LogTexts::kA4Error); });
    EXPECT_EQ(outcome.newFailures, Failures({{path, "ERRO AO IMPRIMIR DOCUMENTO A4"}}))
        << "failing again after it was handled is news";
}

TEST(CycleReport, EntriesWrittenOutsideACycleAreNotTold)
{
    ReportBench bench;
    const QString path = bench.folder.write("nf.pdf");
    // A reprint between two cycles fails on an entry of an earlier cycle.
    bench.log.appendText(bench.log.add(LogTexts::kProcessed + path), LogTexts::kReprintError);
    // This is the entry of a failing file just as a stage would write it, and the file is still
    // there. It is left out only because it was written before begin().
    bench.log.appendText(bench.log.add(path), LogTexts::kShippingError);
    EXPECT_EQ(bench.cycle().newFailures, Failures());
}

} // namespace
