#include "documents/LabelPdfStage.h"
#include "support/AwkwardNames.h"
#include "support/DocumentRig.h"
#include "support/GhostscriptName.h"
#include "support/MissingPrograms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kProcessed = QStringLiteral("Arquivo processado -------> ");
const QString kFaulty = QStringLiteral("Arquivo com erro ---------> ");
const QString kLabelEntry = QStringLiteral("--- Etiqueta -------------> ");
const QString kDanfeEntry = QStringLiteral("--- Danfe Simplificado  --> ");

struct LabelRig : DocumentRig
{
    LabelPdfStage stage{log, random, claims, programs, progress};

    explicit LabelRig(std::chrono::milliseconds programBound = ProgramLauncher::kDefaultBound)
        : DocumentRig(programBound)
    {
        random.temp = 0xBEEF;
    }

    // The stage names its temporary file in the system's spelling.
    QString temp() const
    {
        return QDir::toNativeSeparators(destination.filePath(QStringLiteral("000000000000BEEF.gs")));
    }
    Stage::End run(const QStringList& paths) { return stage.run(paths, inputs()); }

    // A name not on the search path, so that once the stand-in is gone nothing else answers.
    void ghostscriptVanishesAfter(const QString& argumentPart)
    {
        fakes.install(QStringLiteral("gswin64c.exe"));
        window.ghost = QStringLiteral("gswin64c.exe");
        fakes.vanishAfterCallWith(argumentPart);
    }

    QStringList sumatraFiles() const
    {
        QStringList files;
        for (const QStringList& call : calls())
            if (call.first() == QLatin1String("sumatra.exe"))
                files << call.last();
        return files;
    }
    int ghostscriptRuns() const
    {
        int runs = 0;
        for (const QStringList& call : calls())
            runs += call.first() == kGhostscript;
        return runs;
    }
};

QStringList pass2(const QString& output, const QString& box, const QString& temp)
{
    return {kGhostscript, "-o",
            output,       "-sDEVICE=pdfwrite",
            "-dNOPAUSE",  "-dBATCH",
            "-c",         "[/CropBox [" + box + "]",
            "-c",         " /PAGES pdfmark",
            "-f",         temp};
}

} // namespace

TEST(LabelPdfStage, CropsIntoHalvesBesideTheSourceAndPrintsThemOnTheShippingPrinter)
{
    LabelRig rig;
    rig.settings.PRN = QStringLiteral("Zebra \"ZD220\" Envios");
    const QString folder = "Meus Envios " + quoted("loja");
    const QString source = rig.source.write(folder + "/123_labels.pdf", "%PDF source");
    const QString newName = rig.source.filePath(folder + "/123_processado17.pdf");
    // The halves are named after the new name, which no later download can take again.
    const QString stem = rig.source.filePath(folder + "/123_processado17_");

    EXPECT_EQ(rig.run({source}), Stage::End::Completed);

    const QList<QStringList> expected{
        {kGhostscript, "-o", rig.temp(), "-sDEVICE=ps2write", "-dNOPAUSE", "-dBATCH", "-f", newName},
        pass2(stem + "etiqueta.pdf", "27 150 290 575", rig.temp()),
        pass2(stem + "danfe.pdf", "290 150 555 575", rig.temp()),
        // Each half is cropped to the label's size and keeps it on the printer's paper.
        {"sumatra.exe", "-print-to", "Zebra \"ZD220\" Envios", "-print-settings", "noscale", "-silent",
         stem + "etiqueta.pdf"},
        {"sumatra.exe", "-print-to", "Zebra \"ZD220\" Envios", "-print-settings", "noscale", "-silent",
         stem + "danfe.pdf"},
    };
    EXPECT_EQ(rig.calls(), expected);
    // Each program found its input: the source under its new name, given before anything ran,
    // the PostScript file before its deletion, each half once written.
    using Seen = QMap<QString, QByteArray>;
    const QByteArray written = "%PDF-1.4 fake output\n";
    EXPECT_EQ(
        rig.fakes.filesSeen(),
        QList<Seen>({Seen{{newName, "%PDF source"}}, Seen{{rig.temp(), written}}, Seen{{rig.temp(), written}},
                     Seen{{stem + "etiqueta.pdf", written}}, Seen{{stem + "danfe.pdf", written}}}));
    EXPECT_EQ(rig.entries(), QStringList({kProcessed + newName, kLabelEntry + stem + "etiqueta.pdf",
                                          kDanfeEntry + stem + "danfe.pdf"}));
    EXPECT_EQ(rig.source.files(),
              QStringList({folder + "/123_processado17.pdf", folder + "/123_processado17_danfe.pdf",
                           folder + "/123_processado17_etiqueta.pdf"}));
    EXPECT_EQ(rig.source.read(folder + "/123_processado17.pdf"), "%PDF source");
    EXPECT_TRUE(rig.destination.files().isEmpty()) << "the temporary file is deleted";
    EXPECT_EQ(rig.random.reseeds, 1);
}

TEST(LabelPdfStage, UpperCaseNameInSubfolderGetsLowerCaseNamesThere)
{
    LabelRig rig;
    rig.window.rule = QStringLiteral("Não imprimir automaticamente");
    const QString source = rig.source.write("lojas/norte/X_LABELS.PDF");

    rig.run({source});

    EXPECT_EQ(rig.source.files(),
              QStringList({"lojas/norte/X_processado17.pdf", "lojas/norte/X_processado17_danfe.pdf",
                           "lojas/norte/X_processado17_etiqueta.pdf"}));
    EXPECT_EQ(rig.entries().first(), kProcessed + rig.source.filePath("lojas/norte/X_processado17.pdf"));
}

TEST(LabelPdfStage, PrintRuleChoosesTheHalvesToPrintButBothAreMadeAndLogged)
{
    const struct
    {
        QString rule;
        QStringList printed;
    } cases[] = {
        {"Etiqueta + Danfe Simplificado", {"7_processado17_etiqueta.pdf", "7_processado17_danfe.pdf"}},
        {"Somente Etiqueta", {"7_processado17_etiqueta.pdf"}},
        {"Somente Danfe Simplificado", {"7_processado17_danfe.pdf"}},
        {"Não imprimir automaticamente", {}},
        {"somente etiqueta", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule.toStdString());
        LabelRig rig;
        rig.window.rule = c.rule;
        rig.run({rig.source.write("7_labels.pdf")});

        QStringList printed;
        for (const QString& file : rig.sumatraFiles())
            printed << QFileInfo(file).fileName();
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(rig.entries().size(), 3);
        EXPECT_TRUE(rig.source.exists("7_processado17_etiqueta.pdf") &&
                    rig.source.exists("7_processado17_danfe.pdf"));
    }
}

// A file gone since the search (another station on the folder took it) is skipped silently; a
// second listing of a file this program took says that it cannot be printed again.
TEST(LabelPdfStage, SkipsHandledPathsAndFilesTakenElsewhereSilentlyAndLogsASecondListing)
{
    LabelRig rig;
    const QString handled = rig.source.write("processados/1_labels.pdf");
    const QString vanished = rig.source.filePath("2_labels.pdf");
    const QString present = rig.source.write("3_labels.pdf");

    EXPECT_EQ(rig.run({handled, vanished, present, present}), Stage::End::Completed);

    EXPECT_EQ(rig.entries(), QStringList({kProcessed + rig.source.filePath("3_processado17.pdf"),
                                          kLabelEntry + rig.source.filePath("3_processado17_etiqueta.pdf"),
                                          kDanfeEntry + rig.source.filePath("3_processado17_danfe.pdf"),
                                          "Arquivo " + present + " não pode ser impresso."}));
    EXPECT_EQ(rig.ghostscriptRuns(), 3);
    EXPECT_TRUE(rig.source.exists("processados/1_labels.pdf"));

    // A later download of that name, listed in a later cycle and taken first by another station,
    // is none of its business.
    rig.claims.cycleBegins();
    rig.source.write("3_labels.pdf");
    ASSERT_TRUE(QFile::rename(present, rig.source.filePath("3_processado5.pdf")));
    EXPECT_EQ(rig.run({present}), Stage::End::Completed);
    EXPECT_EQ(rig.entries().size(), 4);
}

// A program that cannot be started, or dies by a signal while the program runs on, ends the
// stage; the file gets its name back, unless a half of it went out, and the next label file
// waits for the next cycle. A print command that says it could not print is that half's failure:
// the file keeps its new name, so it is not printed again by itself.
TEST(LabelPdfStage, ProgramThatCannotRunEndsTheStageWithItsErrorText)
{
    const struct
    {
        const char* name;
        std::function<void(LabelRig&)> arrange;
        QString entry; // "<path>" and "<new>" stand for the source path and its new name
        bool renamed;
        bool tempLeft;
    } cases[] = {
        // A program that is not found is named, with where it was looked for.
        {"Ghostscript missing", [](LabelRig& r) { r.window.ghost = "gswin32c.exe"; },
         "<path> ERRO AO PROCESSAR: Ghostscript (gswin32c.exe) não encontrado na pasta do programa, na pasta "
         "de trabalho nem no PATH: instale-o ou escolha outro em "
         "Ghostscript",
         false, false},
        {"empty Ghostscript text", [](LabelRig& r) { r.window.ghost = ""; }, "<path> ERRO AO PROCESSAR",
         false, false},
        {"Ghostscript gone before the label crop",
         [](LabelRig& r) { r.ghostscriptVanishesAfter("ps2write"); },
         "<path> ERRO AO PROCESSAR ETIQUETA" + missingGhostscript("gswin64c.exe"), false, false},
        {"Ghostscript gone before the DANFE crop",
         [](LabelRig& r) { r.ghostscriptVanishesAfter("27 150 290 575"); },
         "<path> ERRO AO PROCESSAR DANFE" + missingGhostscript("gswin64c.exe"), false, false},
        {"Ghostscript killed in its first pass", [](LabelRig& r) { r.fakes.killOnCallWith("ps2write"); },
         "<path> ERRO AO PROCESSAR", false, false},
        {"Ghostscript killed in the DANFE crop",
         [](LabelRig& r) { r.fakes.killOnCallWith("290 150 555 575"); }, "<path> ERRO AO PROCESSAR DANFE",
         false, false},
        {"SumatraPDF missing", [](LabelRig& r) { QFile::remove(r.fakes.folder() + "/sumatra.exe"); },
         "<path> ERRO AO IMPRIMIR ETIQUETA: SumatraPDF (sumatra.exe) não encontrado na pasta do programa, na "
         "pasta de trabalho nem no PATH: instale-o ou coloque o "
         "SumatraPDF.exe na pasta de trabalho",
         false, false},
        {"SumatraPDF missing, DANFE only",
         [](LabelRig& r) {
             r.window.rule = "Somente Danfe Simplificado";
             QFile::remove(r.fakes.folder() + "/sumatra.exe");
         },
         "<path> ERRO AO IMPRIMIR DANFE: SumatraPDF (sumatra.exe) não encontrado na pasta do programa, na "
         "pasta de trabalho nem no PATH: instale-o ou coloque o "
         "SumatraPDF.exe na pasta de trabalho",
         false, false},
        // The label went out: the file keeps its new name and waits to send its DANFE.
        {"SumatraPDF gone after the label print",
         [](LabelRig& r) { r.fakes.vanishAfterCallWith("-print-to"); },
         "<new> ERRO AO IMPRIMIR DANFE" + kMissingSumatra, true, false},
        {"SumatraPDF says the label did not print",
         [](LabelRig& r) { r.fakes.setExitCode("sumatra.exe", 1); },
         kProcessed + "<new> ERRO AO IMPRIMIR ETIQUETA", true, false},
        // Killed once it began, each half may have printed: told so, and never sent again.
        {"SumatraPDF killed while printing", [](LabelRig& r) { r.fakes.killOnCallWith("-print-to"); },
         kProcessed + "<new> INTERROMPIDO: PODE TER SIDO IMPRESSO ERRO AO IMPRIMIR ETIQUETA", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LabelRig rig;
        c.arrange(rig);
        const QString first = rig.source.write("a_labels.pdf");
        const QString second = rig.source.write("b_labels.pdf");

        EXPECT_EQ(rig.run({first, second}), Stage::End::Failed);

        const QString newName = rig.source.filePath("a_processado17.pdf");
        EXPECT_EQ(rig.entries().first(), QString(c.entry).replace("<path>", first).replace("<new>", newName));
        EXPECT_EQ(rig.source.exists("a_labels.pdf"), !c.renamed);
        EXPECT_EQ(rig.source.exists("a_processado17.pdf"), c.renamed);
        if (!c.renamed) {
            EXPECT_EQ(rig.source.files(), QStringList({"a_labels.pdf", "b_labels.pdf"}))
                << "no half left behind";
        }
        EXPECT_EQ(rig.destination.exists("000000000000BEEF.gs"), c.tempLeft);
        EXPECT_TRUE(rig.source.exists("b_labels.pdf"));
        EXPECT_FALSE(rig.entries().contains(second));
    }
}

// Ghostscript that ran but failed, wrote nothing, or hung until it was ended marks the file as
// faulty: it keeps its new name, nothing of it is logged as a half or printed, and the stage goes
// on, so one PDF that makes Ghostscript hang does not cost every later cycle its time bound.
TEST(LabelPdfStage, GhostscriptPassThatFailsMarksTheFileAndGoesOn)
{
    const struct
    {
        const char* name;
        QString argumentPart;
        int exitCode;
        bool writesOutput;
        bool hangs;
        QString errorText;
        int runs;
    } cases[] = {
        {"PostScript pass exits 1", "/a_processado17.pdf", 1, true, false, " ERRO AO PROCESSAR", 1},
        {"PostScript pass writes nothing", "/a_processado17.pdf", 0, false, false, " ERRO AO PROCESSAR", 1},
        {"PostScript pass hangs", "/a_processado17.pdf", 0, true, true,
         " ERRO AO PROCESSAR (NÃO TERMINOU A TEMPO)", 1},
        {"label crop exits 1", "/a_processado17_etiqueta.pdf", 1, true, false, " ERRO AO PROCESSAR ETIQUETA",
         2},
        {"label crop writes nothing over a stale half", "/a_processado17_etiqueta.pdf", 0, false, false,
         " ERRO AO PROCESSAR ETIQUETA", 2},
        {"DANFE crop exits 2", "/a_processado17_danfe.pdf", 2, true, false, " ERRO AO PROCESSAR DANFE", 3},
        {"DANFE crop hangs", "/a_processado17_danfe.pdf", 0, true, true,
         " ERRO AO PROCESSAR DANFE (NÃO TERMINOU A TEMPO)", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A bound the other file's stand-in outlasts only by hanging: under Wine its start alone
        // can take half a second.
        LabelRig rig(c.hangs ? kQuickProgramBound : ProgramLauncher::kDefaultBound);
        // Halves left under the same name must not pass for ones written now.
        rig.source.write("a_processado17_etiqueta.pdf", "stale");
        rig.source.write("a_processado17_danfe.pdf", "stale");
        const QString first = rig.source.write("a_labels.pdf");
        const QString second = rig.source.write("b_labels.pdf");
        // Only calls about the first file fail.
        if (c.hangs)
            rig.fakes.hangOnCallWith(c.argumentPart);
        else
            rig.fakes.setFault(c.argumentPart, c.exitCode, c.writesOutput);
        rig.random.nextTemps = {0xA}; // the faulty file gets a temporary file of its own

        EXPECT_EQ(rig.run({first, second}), Stage::End::Completed);

        const QStringList entries = rig.entries();
        ASSERT_EQ(entries.size(), 4) << entries.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(entries.at(0), kFaulty + rig.source.filePath("a_processado17.pdf") + c.errorText);
        EXPECT_EQ(entries.at(1), kProcessed + rig.source.filePath("b_processado17.pdf"));
        EXPECT_EQ(rig.sumatraFiles(), QStringList({rig.source.filePath("b_processado17_etiqueta.pdf"),
                                                   rig.source.filePath("b_processado17_danfe.pdf")}));
        EXPECT_EQ(rig.ghostscriptRuns(), c.runs + 3);
        EXPECT_TRUE(rig.source.exists("a_processado17.pdf"));
        EXPECT_TRUE(rig.destination.files().isEmpty()) << "the temporary file is deleted";
    }
}
