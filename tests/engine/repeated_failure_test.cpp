// A file that fails the same way cycle after cycle keeps its one entry, on screen and in the
// history; a new failure or a success gets entries of its own.
#include "cycle/PrintHistory.h"
#include "support/GhostscriptName.h"
#include "support/MissingPrograms.h"
#include "support/WholeCycleRig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QString native(const TempTree& tree, const QString& relative)
{
    return QDir::toNativeSeparators(tree.filePath(relative));
}

QStringList restoredHistory(const TempTree& state)
{
    PrintLog log;
    PrintHistory history(log, state.filePath(PrintHistory::kFileName));
    history.restore();
    QStringList texts;
    for (int i = 0; i < log.count(); ++i)
        texts << log.text(i);
    return texts;
}

} // namespace

TEST(RepeatedFailures, AFileFailingTheSameWayKeepsItsOneEntryAlsoInTheHistory)
{
    struct Case
    {
        const char* name;
        QString file;
        std::function<void(WholeCycleRig&)> breakIt;
        std::function<QStringList(const WholeCycleRig&)> entries;
    };
    const Case cases[] = {
        {"Ghostscript cannot be started", "123_labels.pdf",
         [](WholeCycleRig& rig) { rig.window.ghost = QStringLiteral("gs-ausente"); },
         [](const WholeCycleRig& rig) {
             return QStringList{native(rig.source, "123_labels.pdf") + " ERRO AO PROCESSAR" +
                                missingGhostscript("gs-ausente")};
         }},
        // It gets its found name back every cycle, under a new name drawn anew each time.
        {"SumatraPDF cannot be started", "boleto.pdf",
         [](WholeCycleRig& rig) { QFile::remove(QDir(rig.fakes.folder()).filePath("sumatra.exe")); },
         [](const WholeCycleRig& rig) {
             return QStringList{native(rig.source, "boleto.pdf") + " ERRO AO IMPRIMIR DOCUMENTO A4" +
                                kMissingSumatra};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WholeCycleRig rig;
        PrintHistory history(rig.log, rig.state.filePath(PrintHistory::kFileName));
        history.restore();
        rig.source.write(c.file, "%PDF");
        rig.settle();
        c.breakIt(rig);

        rig.random.number = 1;
        rig.cycle.TimerTimer(rig.window);
        // From here on each cycle repeats the failure: nothing appears, even for a moment, and
        // the history gains nothing.
        const QFileInfo historyFile(rig.state.filePath(PrintHistory::kFileName));
        const qint64 historySize = historyFile.size();
        int shown = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&rig.log, &PrintLog::rowsInserted, [&shown] { ++shown; });
        for (quint32 cycle = 2; cycle <= 4; ++cycle) {
            rig.random.number = cycle;
            rig.cycle.TimerTimer(rig.window);
        }

        EXPECT_EQ(rig.entries(), c.entries(rig));
        QObject::disconnect(counting);
        EXPECT_EQ(shown, 0);
        EXPECT_EQ(QFileInfo(historyFile.filePath()).size(), historySize);
        EXPECT_EQ(restoredHistory(rig.state), c.entries(rig));
    }
}

TEST(RepeatedFailures, ANewFailureOrASuccessGetsItsOwnEntry)
{
    WholeCycleRig rig;
    const QString path = native(rig.source, "123_labels.pdf");
    rig.source.write("123_labels.pdf", "%PDF");
    rig.settle();
    auto cycles = [&rig](int count) {
        for (int i = 0; i < count; ++i)
            rig.cycle.TimerTimer(rig.window);
    };

    rig.window.ghost = QStringLiteral("gs-ausente");
    cycles(2);
    rig.window.ghost = kGhostscript;
    rig.source.mkdir("123_processado17.pdf"); // the new name is taken
    cycles(1);
    rig.clock.advance(std::chrono::seconds(HeldFiles::kQuietMs / 1000)); // refused long enough to be told
    cycles(2);
    ASSERT_TRUE(QDir(rig.source.filePath("123_processado17.pdf")).removeRecursively());
    rig.window.ghost = QStringLiteral("gs-ausente");
    cycles(2);
    rig.window.ghost = kGhostscript;
    cycles(1);

    EXPECT_EQ(
        rig.entries(),
        QStringList({path + " ERRO AO PROCESSAR" + missingGhostscript("gs-ausente"),
                     path + " ERRO AO RENOMEAR O ARQUIVO",
                     path + " ERRO AO PROCESSAR" + missingGhostscript("gs-ausente"),
                     "Arquivo processado -------> " + native(rig.source, "123_processado17.pdf"),
                     "--- Etiqueta -------------> " + native(rig.source, "123_processado17_etiqueta.pdf"),
                     "--- Danfe Simplificado  --> " + native(rig.source, "123_processado17_danfe.pdf")}));
}

// A failure is folded for the very file that failed: a new download under the same name is a new
// file, and the same file failing again after it was handled is news as well.
TEST(RepeatedFailures, ANewFileUnderTheNameOrTheSameFileAfterASuccessFailsAnew)
{
    WholeCycleRig rig;
    const QString path = native(rig.source, "123_labels.pdf");
    const QString failure = path + " ERRO AO PROCESSAR" + missingGhostscript("gs-ausente");
    rig.window.ghost = QStringLiteral("gs-ausente");
    rig.source.write("123_labels.pdf", "%PDF pedido 1");
    rig.settle();
    rig.cycle.TimerTimer(rig.window);
    rig.cycle.TimerTimer(rig.window);
    ASSERT_EQ(rig.entries(), QStringList{failure});

    rig.source.write("123_labels.pdf", "%PDF pedido 2, baixado depois");
    rig.settle();
    rig.cycle.TimerTimer(rig.window);
    rig.cycle.TimerTimer(rig.window);
    EXPECT_EQ(rig.entries(), QStringList({failure, failure})) << "the second order's failure is its own";

    rig.window.ghost = kGhostscript;
    rig.cycle.TimerTimer(rig.window);
    ASSERT_EQ(rig.entries().size(), 5);
    // Put back under its found name by the user, the same file fails as before: told again.
    ASSERT_TRUE(
        QFile::rename(rig.source.filePath("123_processado17.pdf"), rig.source.filePath("123_labels.pdf")));
    rig.window.ghost = QStringLiteral("gs-ausente");
    rig.settle();
    rig.cycle.TimerTimer(rig.window);
    rig.cycle.TimerTimer(rig.window);
    EXPECT_EQ(rig.entries().size(), 6);
    EXPECT_EQ(rig.entries().last(), failure);
}

// A file whose print was refused keeps its new name: a later download under its found name is
// another order, and its failure, though the same, gets its own entry.
TEST(RepeatedFailures, TwoDownloadsOfOneNameBothRefusedByThePrinterGetAnEntryEach)
{
    WholeCycleRig rig;
    rig.fakes.setExitCode("sumatra.exe", 1);
    const QString failure = " ERRO AO IMPRIMIR ETIQUETA";
    rig.source.write("123_labels.pdf", "%PDF pedido 1");
    rig.settle();
    rig.random.number = 1;
    rig.cycle.TimerTimer(rig.window);
    rig.cycle.TimerTimer(rig.window);

    rig.source.write("123_labels.pdf", "%PDF pedido 2");
    rig.settle();
    rig.random.number = 2;
    rig.cycle.TimerTimer(rig.window);
    rig.cycle.TimerTimer(rig.window);

    QStringList firstEntries;
    for (const QString& entry : rig.entries())
        if (PrintLog::beginsAFile(entry))
            firstEntries << entry;
    EXPECT_EQ(
        firstEntries,
        QStringList({"Arquivo processado -------> " + native(rig.source, "123_processado1.pdf") + failure,
                     "Arquivo processado -------> " + native(rig.source, "123_processado2.pdf") + failure}));
}

// SumatraPDF gone after the label half went out: the file waits under its new name, its one
// entry stays while later cycles find SumatraPDF still missing, and the DANFE alone is printed
// once SumatraPDF is back.
TEST(RepeatedFailures, AFileWaitingWithPartOfItPrintedKeepsItsOneEntry)
{
    WholeCycleRig rig;
    rig.source.write("123_labels.pdf", "%PDF");
    rig.settle();
    rig.fakes.vanishAfterCallWith("-print-to");
    for (int cycle = 0; cycle < 4; ++cycle)
        rig.cycle.TimerTimer(rig.window);
    const QString newName = native(rig.source, "123_processado17.pdf");
    EXPECT_EQ(rig.entries(), QStringList{newName + " ERRO AO IMPRIMIR DANFE" + kMissingSumatra});

    rig.fakes.install("sumatra.exe");
    rig.cycle.TimerTimer(rig.window);
    QStringList printed;
    for (const QStringList& call : rig.calls())
        if (call.first() == QLatin1String("sumatra.exe"))
            printed << QFileInfo(call.last()).fileName();
    EXPECT_EQ(printed, QStringList({"123_processado17_etiqueta.pdf", "123_processado17_danfe.pdf"}));
    EXPECT_EQ(rig.entries().value(1), "Arquivo processado -------> " + newName);
}

// "Limpar" empties the log: the next failure of the same file is shown again.
TEST(RepeatedFailures, AfterLimparTheFailureIsShownAgain)
{
    WholeCycleRig rig;
    rig.window.ghost = QStringLiteral("gs-ausente");
    rig.source.write("123_labels.pdf", "%PDF");
    rig.settle();
    rig.cycle.TimerTimer(rig.window);
    rig.log.clear();
    rig.cycle.TimerTimer(rig.window);
    rig.cycle.TimerTimer(rig.window);
    EXPECT_EQ(rig.entries(), QStringList{native(rig.source, "123_labels.pdf") + " ERRO AO PROCESSAR" +
                                         missingGhostscript("gs-ausente")});
}

namespace {

struct ScriptedStage : Stage
{
    std::function<void()> script;
    End run(const QStringList&, const CycleInputs&) override
    {
        script();
        return End::Completed;
    }
};

} // namespace

// Entries a stage takes back while it runs (a file a stop put back) are no file's failure: the
// file failing after them keeps its own, and a file that never failed before is not folded.
TEST(RepeatedFailures, EntriesTakenBackDuringTheRunBelongToNoFile)
{
    PrintLog log;
    RepeatedFailures repeats(log);
    ScriptedStage stage;
    FoldingStage folded(stage, repeats);
    const QString error = QStringLiteral(" ERRO AO IMPRIMIR DOCUMENTO A4");

    stage.script = [&] {
        const int a = log.add(QStringLiteral("/origem/a.pdf"));
        log.withdraw(a, 1);
        const int b = log.add(QStringLiteral("/origem/b.pdf"));
        log.appendText(b, error);
    };
    folded.run({}, {});
    stage.script = [&] {
        const int a = log.add(QStringLiteral("/origem/a.pdf"));
        log.appendText(a, error);
    };
    folded.run({}, {});

    EXPECT_EQ(log.count(), 2);
    EXPECT_EQ(log.text(log.count() - 1), "/origem/a.pdf" + error);
}
