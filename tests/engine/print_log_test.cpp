#include "cycle/LogTexts.h"
#include "cycle/PrintLog.h"
#include "cycle/PrintLogActions.h"
#include "platform/ProgramLauncher.h"
#include "platform/StopRequest.h"
#include "support/Doubles.h"
#include "support/FakePrograms.h"
#include "support/Polling.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <thread>

namespace {

struct LogBench
{
    FakePrograms fakes;
    Settings settings;
    PrintLog log;
    ScriptedDialogs dialogs;
    RecordingDesktop desktop;
    ProgramLauncher launcher;
    TempTree state; // the program's own files
    FixedRandom random;
    Journal journal{state.filePath(Journal::kFileName)};
    FileClaims claims{random, journal};
    PrintLogActions actions{log, settings, launcher, dialogs, desktop, claims};

    explicit LogBench(std::chrono::milliseconds programBound = ProgramLauncher::kDefaultBound)
        : launcher({fakes.folder()}, programBound)
    {
        settings.PRN = "Zebra ZD220";
    }
};

const QString kNoneTicked = "Selecione um item na lista para fazer a reimpressão do mesmo!";

} // namespace

TEST(PrintLog, AddReplaceAppendAndTicks)
{
    PrintLog log;
    EXPECT_EQ(log.add("/a/b.pdf"), 0);
    EXPECT_EQ(log.add("segunda"), 1);
    log.setText(0, "Arquivo processado -------> /a/b.processado1.pdf");
    log.appendText(0, " ERRO AO IMPRIMIR DOCUMENTO A4");
    EXPECT_EQ(log.text(0), "Arquivo processado -------> /a/b.processado1.pdf ERRO AO IMPRIMIR DOCUMENTO A4");
    EXPECT_FALSE(log.isTicked(0));
    log.setData(log.index(1), Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(log.isTicked(1));
    EXPECT_EQ(log.data(log.index(1), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_TRUE(log.flags(log.index(0)) & Qt::ItemIsUserCheckable);
}

TEST(Reprint, TickedEntriesGoToTheShippingPrinterInOrderAndStayTicked)
{
    LogBench b;
    b.fakes.install("sumatra.exe");
    b.log.add("Arquivo processado -------> /envios/7_processado2.pdf"); // no details: itself
    b.log.add("Arquivo processado -------> /envios/123_processado17.pdf");
    b.log.add("--- Etiqueta -------------> /envios/Meus \"Envios\"/123_etiqueta.pdf");
    b.log.add("--- Danfe Simplificado  --> /envios/123_danfe.pdf");
    b.log.add("--- Cupom ALMOXARIFADO --> /cupons/9.cup");
    b.log.add("/envios/2025/dezembro/123_labels.pdf ERRO AO PROCESSAR");
    // The second file's entry stands for its details: of them only the ticked label half prints.
    for (int i : {0, 1, 2, 4, 5})
        b.log.setTicked(i, true);

    b.actions.btnReimprimirClick();
    const QList<QStringList> expected{
        {"sumatra.exe", "-print-to", "Zebra ZD220", "-silent", "/envios/7_processado2.pdf"},
        // A label half keeps its own size, as when it printed first; the documents shrink to fit.
        {"sumatra.exe", "-print-to", "Zebra ZD220", "-print-settings", "noscale", "-silent",
         "/envios/Meus \"Envios\"/123_etiqueta.pdf"},
        {"sumatra.exe", "-print-to", "Zebra ZD220", "-silent", "cupons/9.cup"}, // 27-character prefix
        // A bare path's entry has no prefix; the error text appended to it is never sent.
        {"sumatra.exe", "-print-to", "Zebra ZD220", "-silent", "bels.pdf"},
    };
    EXPECT_EQ(b.fakes.calls(), expected);
    EXPECT_TRUE(b.dialogs.messages.isEmpty());
    EXPECT_TRUE(b.log.isTicked(0));

    b.actions.btnReimprimirClick(); // still ticked: printed again
    EXPECT_EQ(b.fakes.calls().size(), 8);
}

// Ticked in the list, a file's entry ticks its details, and the reprint sends them in the log's
// order, not the file's own entry (a label PDF's uncropped source); a detail unticked stays out.
TEST(Reprint, TickingAFileTicksItsDetailsWhichPrintInTheLogsOrder)
{
    LogBench b;
    b.fakes.install("sumatra.exe");
    b.log.add("Arquivo processado -------> /envios/1_processado5.pdf");
    b.log.add("--- Etiqueta -------------> /envios/1_processado5_etiqueta.pdf");
    b.log.add("--- Danfe Simplificado  --> /envios/1_processado5_danfe.pdf");
    b.log.add("Arquivo processado -------> /almox/2_processado8.alm");
    b.log.add("--- Etiquetas ALMOXARIFADO> /almox/2.alm - Etiquetas impressas: 6");
    b.log.add("Arquivo processado -------> /envios/3_processado9.pdf ERRO AO IMPRIMIR DANFE");
    b.log.add("--- Etiqueta -------------> /envios/3_processado9_etiqueta.pdf");
    b.log.add("--- Danfe Simplificado  --> /envios/3_processado9_danfe.pdf");

    // As the list's tick box sets it; ticking the warehouse file and then unticking it as well.
    for (int row : {5, 0, 3})
        EXPECT_TRUE(b.log.setData(b.log.index(row), Qt::Checked, Qt::CheckStateRole));
    b.log.setData(b.log.index(3), Qt::Unchecked, Qt::CheckStateRole);
    b.log.setData(b.log.index(6), Qt::Unchecked, Qt::CheckStateRole);
    QList<bool> ticks;
    for (int i = 0; i < b.log.count(); ++i)
        ticks << b.log.isTicked(i);
    EXPECT_EQ(ticks, QList<bool>({true, true, true, false, false, true, false, true}));

    b.actions.btnReimprimirClick();
    auto call = [](const char* file) {
        return QStringList{"sumatra.exe", "-print-to", "Zebra ZD220",          "-print-settings",
                           "noscale",     "-silent",   QString::fromUtf8(file)};
    };
    EXPECT_EQ(b.fakes.calls(), QList<QStringList>({call("/envios/1_processado5_etiqueta.pdf"),
                                                   call("/envios/1_processado5_danfe.pdf"),
                                                   call("/envios/3_processado9_danfe.pdf")}));
}

TEST(Reprint, NothingTickedOrEmptyLogShowsTheMessage)
{
    LogBench b;
    b.actions.btnReimprimirClick();
    b.log.add("Arquivo processado -------> /a.pdf");
    b.actions.btnReimprimirClick();
    EXPECT_EQ(b.dialogs.messages, QStringList({kNoneTicked, kNoneTicked}));
}

TEST(Reprint, MissingProgramMarksTheFirstTickedEntryAndStops)
{
    LogBench b;
    b.log.add("Arquivo processado -------> /a.pdf");
    b.log.add("--- Etiqueta -------------> /b.pdf");
    b.log.add("--- Danfe Simplificado  --> /c.pdf");
    b.log.setTicked(1, true);
    b.log.setTicked(2, true);
    b.actions.btnReimprimirClick();
    b.actions.btnReimprimirClick();
    EXPECT_EQ(b.log.text(1), "--- Etiqueta -------------> /b.pdf ERRO AO REIMPRIMIR ERRO AO REIMPRIMIR");
    EXPECT_EQ(b.log.text(2), "--- Danfe Simplificado  --> /c.pdf");
    EXPECT_TRUE(b.dialogs.messages.isEmpty());
}

// A print command that hangs, or says it could not print, did not reprint: its entry says so and
// the reprint stops there.
TEST(Reprint, PrintThatHangsOrFailsMarksItsEntryAndStops)
{
    const struct
    {
        const char* name;
        std::function<void(FakePrograms&)> arrange;
        QString note;
    } cases[] = {
        {"hangs", [](FakePrograms& f) { f.hangOnCallWith("/b.pdf"); }, " (NÃO TERMINOU A TEMPO)"},
        {"exits 1", [](FakePrograms& f) { f.setExitCode("sumatra.exe", 1); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogBench b(kQuickProgramBound);
        b.fakes.install("sumatra.exe");
        c.arrange(b.fakes);
        b.log.add("--- Etiqueta -------------> /b.pdf");
        b.log.add("--- Danfe Simplificado  --> /c.pdf");
        b.log.setTicked(0, true);
        b.log.setTicked(1, true);

        b.actions.btnReimprimirClick();

        EXPECT_EQ(b.log.text(0), "--- Etiqueta -------------> /b.pdf ERRO AO REIMPRIMIR" + c.note);
        EXPECT_EQ(b.fakes.calls(), QList<QStringList>({{"sumatra.exe", "-print-to", "Zebra ZD220",
                                                        "-print-settings", "noscale", "-silent", "/b.pdf"}}));
    }
}

// A reprint goes through the journal like any print: one the program was killed in is counted
// and named at the next start, and never sent again by itself; one that cannot be recorded is
// not sent at all.
TEST(Reprint, IsRecordedInTheJournalBeforeItIsSent)
{
    LogBench b(std::chrono::milliseconds(5000)); // time for a start under Wine, and the copy
    b.fakes.install("sumatra.exe");
    b.fakes.hangOnCallWith("/envios/1_danfe.pdf");
    b.log.add("--- Etiqueta -------------> /envios/1_etiqueta.pdf");
    b.log.add("--- Danfe Simplificado  --> /envios/1_danfe.pdf");
    b.log.setTicked(0, true);
    b.log.setTicked(1, true);
    // The journal as a kill while the DANFE's print command runs would leave it.
    const QString journalPath = b.state.filePath(Journal::kFileName);
    const QString killedJournal = b.state.filePath("morto.journal");
    std::thread killer([&] {
        if (waitFor([&] { return b.fakes.calls().size() == 2; }, 10000, 10))
            QFile::copy(journalPath, killedJournal);
    });
    b.actions.btnReimprimirClick();
    killer.join();
    ASSERT_TRUE(QFileInfo::exists(killedJournal));
    EXPECT_EQ(QFileInfo(journalPath).size(), 0) << "nothing left open once both ended";

    Journal journal(killedJournal);
    FixedRandom random;
    FileClaims next(random, journal);
    EXPECT_EQ(next.interruptedReprints(), QStringList{"/envios/1_danfe.pdf"});
    EXPECT_EQ(next.interruptedCount(), 1);
    for (FileKind kind : {FileKind::LabelPdf, FileKind::A4Document})
        EXPECT_TRUE(next.takeUnfinished(kind).empty());
    EXPECT_GT(QFileInfo(killedJournal).size(), 0) << "open until its entry is written";
    next.interruptedReprintsNamed();
    EXPECT_EQ(QFileInfo(killedJournal).size(), 0) << "told once";

    // A journal that cannot be written: the reprint sends nothing.
    LogBench full;
    full.fakes.install("sumatra.exe");
    Journal broken(full.state.filePath("sem pasta/" + Journal::kFileName));
    FileClaims claims(full.random, broken);
    PrintLogActions actions(full.log, full.settings, full.launcher, full.dialogs, full.desktop, claims);
    full.log.add("--- Etiqueta -------------> /envios/1_etiqueta.pdf");
    full.log.setTicked(0, true);
    EXPECT_THROW(actions.btnReimprimirClick(), JournalError);
    EXPECT_TRUE(full.fakes.calls().isEmpty());
}

TEST(ClearLog, AsksAndClearsOnlyOnYes)
{
    LogBench b;
    b.log.add("uma");
    b.dialogs.answers = {false, true};
    b.actions.btnLimparClick();
    EXPECT_EQ(b.log.count(), 1);
    b.actions.btnLimparClick();
    EXPECT_EQ(b.log.count(), 0);
    const QString question = "Limpar Seleção|Você realmente limpar as informações do registro de impressão ?";
    EXPECT_EQ(b.dialogs.questions, QStringList({question, question}));
}

TEST(DoubleClick, EchoesThePathAndOpensAnExistingFile)
{
    LogBench b;
    TempTree tree;
    const QString file = tree.write("nf.processado3.pdf", "%PDF");
    b.log.add("Arquivo processado -------> " + file);
    b.log.add("/sumiu/x.pdf ERRO AO IMPRIMIR DOCUMENTO A4");
    b.log.add("");
    b.log.add("--- Etiqueta -------------> " + tree.path()); // a folder is not opened

    b.actions.lstPrintDblClick(3);
    EXPECT_EQ(b.log.text(4), tree.path());
    EXPECT_TRUE(b.desktop.openedFiles.isEmpty());

    b.actions.lstPrintDblClick(0);
    EXPECT_EQ(b.log.text(5), file);
    EXPECT_EQ(b.desktop.openedFiles, QStringList{file});

    b.actions.lstPrintDblClick(1); // bare path + error: the 29th character on names no file
    EXPECT_EQ(b.log.text(6), "R DOCUMENTO A4");
    b.actions.lstPrintDblClick(2);  // empty entry
    b.actions.lstPrintDblClick(-1); // nothing selected
    EXPECT_EQ(b.log.count(), 7);
    EXPECT_EQ(b.desktop.openedFiles.size(), 1);
}

// A reprint sends the file an entry names, whatever was appended to it: an error with its cause,
// the time-out note, "INTERROMPIDO".
TEST(Reprint, SendsTheEntrysFileWithoutWhatWasAppendedToIt)
{
    const QString file = "/envios/Pedido ERRO 7/123_processado9.pdf";
    // The details first: a file's entry followed by details is reprinted through them.
    const QString entries[] = {
        "--- Documento A4 ---------> " + file + " ERRO AO REIMPRIMIR ERRO AO REIMPRIMIR",
        "--- Reimpressão ----------> " + file + " INTERROMPIDO: PODE TER SIDO IMPRESSO",
        "--- Danfe Simplificado  --> " + file,
        "Arquivo processado -------> " + file + " INTERROMPIDO: PODE TER SIDO IMPRESSO",
        "Arquivo processado -------> " + file +
            " ERRO AO IMPRIMIR DANFE: SumatraPDF (sumatra.exe) não encontrado",
        "Arquivo processado -------> " + file +
            " INTERROMPIDO: PODE TER SIDO IMPRESSO ERRO AO IMPRIMIR DOCUMENTO A4 (NÃO TERMINOU A TEMPO)",
    };
    LogBench b;
    b.fakes.install("sumatra.exe");
    for (const QString& entry : entries)
        b.log.setTicked(b.log.add(entry), true);

    b.actions.btnReimprimirClick();

    QList<QStringList> expected;
    for (const QString& entry : entries) {
        if (entry.startsWith("--- Danfe"))
            expected.append(
                {"sumatra.exe", "-print-to", "Zebra ZD220", "-print-settings", "noscale", "-silent", file});
        else
            expected.append({"sumatra.exe", "-print-to", "Zebra ZD220", "-silent", file});
    }
    EXPECT_EQ(b.fakes.calls(), expected);
}

// A reprint whose print command the program's end stopped may have printed: the next start names
// it, as it names one a kill interrupted.
TEST(Reprint, AReprintEndedByTheProgramsEndIsNamedByTheNextStart)
{
    LogBench b(std::chrono::milliseconds(5000));
    StopRequest stop;
    b.launcher.setStopRequest(&stop);
    b.fakes.install("sumatra.exe");
    b.fakes.hangOnCallWith("/envios/1_etiqueta.pdf");
    b.log.setTicked(b.log.add("--- Etiqueta -------------> /envios/1_etiqueta.pdf"), true);
    std::thread ending([&] {
        if (waitFor([&] { return b.fakes.calls().size() == 1; }, 10000, 10))
            stop.request(StopRequest::Clock::now());
    });
    b.actions.btnReimprimirClick();
    ending.join();
    EXPECT_EQ(b.log.text(0), "--- Etiqueta -------------> /envios/1_etiqueta.pdf");

    Journal journal(b.state.filePath(Journal::kFileName));
    FixedRandom random;
    FileClaims next(random, journal);
    EXPECT_EQ(next.interruptedReprints(), QStringList{"/envios/1_etiqueta.pdf"});
}
