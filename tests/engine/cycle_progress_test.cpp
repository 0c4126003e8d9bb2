/*
 * Checks the progress texts shown while files are printed. A Files object opens a run over a list
 * of paths, begin announces each file with its place in that run, and programRunning reports a
 * program that has been busy for long. The texts leave through the working signal, which the rig
 * collects in a list for comparison. A stop request shared with the progress object makes begin
 * refuse further files.
 */
#include "cycle/CycleProgress.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

struct ProgressRig
{
    StopRequest stop;
    // Built from stop, so it has to stay declared after it.
    CycleProgress progress{stop};
    QStringList texts;

    ProgressRig()
    {
        // With no receiver object the lambda runs directly inside the emit, so texts is already
        // filled when begin or programRunning returns.
        QObject::connect(&progress, &CycleProgress::working, [this](const QString& text) { texts << text; });
    }
};

} // namespace

TEST(CycleProgress, TellsEachFileBegunWithItsPlaceAmongThoseToHandle)
{
    ProgressRig rig;
    // The second path has a processado name and the fourth lies in a processados folder, so
    // neither counts and the total is 3, not 5. The %1 in the last name must come out unchanged
    // rather than be taken as a placeholder.
    const QStringList paths{"/origem/lojas/pedido_001_labels.pdf", "/origem/pedido_000_processado12.pdf",
                            "C:\\Origem\\pedido_002_labels.pdf", "/origem/processados/pedido_003_labels.pdf",
                            "/origem/pedido 004 %1_labels.pdf"};
    {
        CycleProgress::Files files(rig.progress, paths);
        for (const QString& path : {paths[0], paths[2], paths[4]})
            EXPECT_TRUE(files.begin(path));
    }
    EXPECT_EQ(rig.texts, QStringList({"Imprimindo 1 de 3: pedido_001_labels.pdf",
                                      "Imprimindo 2 de 3: pedido_002_labels.pdf",
                                      "Imprimindo 3 de 3: pedido 004 %1_labels.pdf"}));
}

TEST(CycleProgress, BeginsNoFileOnceAStopWasRequested)
{
    ProgressRig rig;
    CycleProgress::Files files(rig.progress, {"/o/a.pdf", "/o/b.pdf"});
    EXPECT_TRUE(files.begin("/o/a.pdf"));
    // The deadline is an hour off, so begin refuses because of the request itself, not because
    // time ran out.
    rig.stop.request(std::chrono::steady_clock::now() + 1h);
    EXPECT_FALSE(files.begin("/o/b.pdf"));
    EXPECT_EQ(rig.texts, QStringList({"Imprimindo 1 de 2: a.pdf"}));
}

TEST(CycleProgress, TellsAProgramRunningTenSecondsOrMoreOnTheFileAtHand)
{
    // Ten seconds is inclusive: 9 s tells nothing, 10 s does. Folders, quotes and letter case do
    // not hinder recognition, and an unrecognised program goes by its bare file name.
    const struct
    {
        QString program;
        std::chrono::seconds elapsed;
        QString text; // empty: nothing told
    } cases[] = {
        {"gs", 9s, ""},
        {"gs", 10s, "Ghostscript trabalhando há 10 s em pedido.pdf"},
        {"gswin64c.exe", 40s, "Ghostscript trabalhando há 40 s em pedido.pdf"},
        {"C:\\Program Files\\gs\\gs10.02.1\\bin\\gswin32c.exe", 11s, "Ghostscript trabalhando há 11 s em pedido.pdf"},
        {"\"C:\\Program Files\\gs\\bin\\GSWIN64C.EXE\"", 12s, "Ghostscript trabalhando há 12 s em pedido.pdf"},
        {"/usr/bin/gs", 300s, "Ghostscript trabalhando há 300 s em pedido.pdf"},
        {"sumatra.exe", 10s, "SumatraPDF trabalhando há 10 s em pedido.pdf"},
        {"SumatraPDF.exe", 15s, "SumatraPDF trabalhando há 15 s em pedido.pdf"},
        {"spool.exe", 10s, "spool.exe trabalhando há 10 s em pedido.pdf"},
        {"/opt/impressao/%2spool", 10s, "%2spool trabalhando há 10 s em pedido.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        ProgressRig rig;
        CycleProgress::Files files(rig.progress, {"/origem/pedido.pdf"});
        files.begin("/origem/pedido.pdf");
        // Drops the "Imprimindo 1 de 1" text from begin, leaving only what programRunning adds.
        rig.texts.clear();
        rig.progress.programRunning(c.program, {"-o", "/destino/0000000000000001.gs", "-f", "/origem/pedido.pdf"},
                                    c.elapsed);
        EXPECT_EQ(rig.texts, c.text.isEmpty() ? QStringList() : QStringList{c.text});
    }
}

// Between stage runs (a reprint from the log) the file is the one the program is given last.
TEST(CycleProgress, AProgramRunOutsideAStageNamesTheFileItWasGiven)
{
    ProgressRig rig;
    {
        // Leaving this block destroys files and ends the run; otherwise pedido.pdf would still be
        // the file at hand.
        CycleProgress::Files files(rig.progress, {"/origem/pedido.pdf"});
        files.begin("/origem/pedido.pdf");
    }
    rig.texts.clear();
    rig.progress.programRunning("sumatra.exe", {"-print-to", "Zebra", "/origem/lojas/nf 7.pdf"}, 20s);
    EXPECT_EQ(rig.texts, QStringList({"SumatraPDF trabalhando há 20 s em nf 7.pdf"}));
}
