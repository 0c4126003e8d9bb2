#include "documents/PatternDocumentStage.h"
#include "support/AwkwardNames.h"
#include "support/DocumentRig.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

const QString kProcessed = QStringLiteral("Arquivo processado -------> ");
const QString kInterrupted = QStringLiteral(" INTERROMPIDO: PODE TER SIDO IMPRESSO");

struct RouteCase
{
    const char* name;
    PatternDocumentStage::Route route;
    QString printer;
    QString detailPrefix;
    QString errorText;
};

// Built on first use, after the program's constant texts exist.
const std::vector<RouteCase>& routes()
{
    static const std::vector<RouteCase> cases{
        {"A4", PatternDocumentStage::a4Route(), "HP LaserJet \"A4\"", "--- Documento A4 ---------> ",
         " ERRO AO IMPRIMIR DOCUMENTO A4"},
        {"shipping", PatternDocumentStage::shippingRoute(), "Zebra ZD220", "--- Impressora de Envios -> ",
         " ERRO AO IMPRIMIR ETIQUETA DE ENVIO"},
    };
    return cases;
}

struct PatternRig : DocumentRig
{
    PatternDocumentStage stage;

    explicit PatternRig(const RouteCase& c,
                        std::chrono::milliseconds programBound = ProgramLauncher::kDefaultBound)
        : DocumentRig(programBound), stage(log, claims, programs, c.route, progress)
    {
        settings.PRNA4 = QStringLiteral("HP LaserJet \"A4\"");
        settings.PRN = QStringLiteral("Zebra ZD220");
    }
};

} // namespace

TEST(PatternDocumentStage, RenamesFirstThenPrintsOnItsPrinterUnderTheNewName)
{
    for (const RouteCase& c : routes()) {
        SCOPED_TRACE(c.name);
        PatternRig rig(c);
        const QString folder = "Notas " + quoted("loja") + " 2";
        const QString boleto = rig.source.write(folder + "/boleto 1.pdf", "boleto");
        const QString doc = rig.source.write("sub/DOC.PDF", "doc");
        const QString boletoNew = rig.source.filePath(folder + "/boleto 1.processado17.pdf");
        const QString docNew = rig.source.filePath("sub/DOC.processado17.pdf");

        EXPECT_EQ(rig.stage.run({boleto, doc}, rig.inputs()), Stage::End::Completed);

        // Claimed before it is printed: a second station on the folder never prints it too.
        const QList<QStringList> expected{
            {"sumatra.exe", "-print-to", c.printer, "-silent", boletoNew},
            {"sumatra.exe", "-print-to", c.printer, "-silent", docNew},
        };
        EXPECT_EQ(rig.calls(), expected);
        // SumatraPDF found each file under the name it was given.
        using Seen = QMap<QString, QByteArray>;
        EXPECT_EQ(rig.fakes.filesSeen(),
                  QList<Seen>({Seen{{expected[0].last(), "boleto"}}, Seen{{expected[1].last(), "doc"}}}));
        // The detail names the file as it is now: a reprint sends this order.
        EXPECT_EQ(rig.entries(), QStringList({kProcessed + boletoNew, c.detailPrefix + boletoNew,
                                              kProcessed + docNew, c.detailPrefix + docNew}));
        EXPECT_EQ(rig.source.files(),
                  QStringList({folder + "/boleto 1.processado17.pdf", "sub/DOC.processado17.pdf"}));
        EXPECT_EQ(rig.random.reseeds, 2);
    }
}

TEST(PatternDocumentStage, SkipsHandledPathsAndLogsASecondListingAsVanished)
{
    for (const RouteCase& c : routes()) {
        SCOPED_TRACE(c.name);
        PatternRig rig(c);
        const QString handled = rig.source.write("processados/nf.pdf");
        // Matched by two patterns, the file is listed twice.
        const QString twice = rig.source.write("nf etiqueta.pdf");

        EXPECT_EQ(rig.stage.run({handled, twice, twice}, rig.inputs()), Stage::End::Completed);

        EXPECT_EQ(rig.calls().size(), 1);
        EXPECT_EQ(rig.entries(),
                  QStringList({kProcessed + rig.source.filePath("nf etiqueta.processado17.pdf"),
                               c.detailPrefix + rig.source.filePath("nf etiqueta.processado17.pdf"),
                               "Arquivo " + twice + " não pode ser impresso."}));
        EXPECT_TRUE(rig.source.exists("processados/nf.pdf"));
    }
}

// Without SumatraPDF the file gets its found name back, to be printed once SumatraPDF is there;
// its entry names it with the error text, and the stage ends.
TEST(PatternDocumentStage, SumatraMissingEndsTheStageWithItsErrorText)
{
    for (const RouteCase& c : routes()) {
        SCOPED_TRACE(c.name);
        PatternRig rig(c);
        QFile::remove(QDir(rig.fakes.folder()).filePath("sumatra.exe"));
        const QString first = rig.source.write("a.pdf");
        const QString second = rig.source.write("b.pdf");

        EXPECT_EQ(rig.stage.run({first, second}, rig.inputs()), Stage::End::Failed);

        EXPECT_EQ(rig.entries(), QStringList{first + c.errorText +
                                             ": SumatraPDF (sumatra.exe) não encontrado na pasta do "
                                             "programa, na pasta de trabalho nem no PATH: "
                                             "instale-o ou coloque o SumatraPDF.exe na pasta de trabalho"});
        EXPECT_EQ(rig.source.files(), QStringList({"a.pdf", "b.pdf"}));
    }
}

// A print that says it could not print, hangs until it is ended, or is killed fails its file,
// never logged as printed alone; the file keeps its new name, so it is not printed again every
// cycle, and the log entry can reprint it. One that hung or was killed may have printed, and
// its entry says so.
TEST(PatternDocumentStage, PrintThatFailsEndsTheStageAndTheFileKeepsItsNewName)
{
    const struct
    {
        const char* name;
        std::function<void(FakePrograms&)> arrange;
        QString before; // told before the error
        QString note;
    } faults[] = {
        {"exits 1", [](FakePrograms& f) { f.setExitCode("sumatra.exe", 1); }, "", ""},
        {"hangs", [](FakePrograms& f) { f.hangOnCallWith("/a."); }, kInterrupted, " (NÃO TERMINOU A TEMPO)"},
    // Windows has no signals: the stand-in's SIGTERM ends it with an exit code, a plain failure.
#ifdef Q_OS_WIN
        {"killed", [](FakePrograms& f) { f.killOnCallWith("/a."); }, "", ""},
#else
        {"killed", [](FakePrograms& f) { f.killOnCallWith("/a."); }, kInterrupted, ""},
#endif
    };
    for (const RouteCase& c : routes()) {
        for (const auto& fault : faults) {
            SCOPED_TRACE(std::string(c.name) + ", " + fault.name);
            // Long enough for a start under Wine, which alone can take half a second.
#ifdef Q_OS_WIN
            PatternRig rig(c, std::chrono::milliseconds(3000));
#else
            PatternRig rig(c, std::chrono::milliseconds(500));
#endif
            const QString first = rig.source.write("a.pdf");
            const QString second = rig.source.write("b.pdf");
            fault.arrange(rig.fakes);

            EXPECT_EQ(rig.stage.run({first, second}, rig.inputs()), Stage::End::Failed);

            const QString newName = rig.source.filePath("a.processado17.pdf");
            EXPECT_EQ(rig.entries(),
                      QStringList({kProcessed + newName + fault.before + c.errorText + fault.note,
                                   c.detailPrefix + newName}));
            EXPECT_EQ(rig.source.files(), QStringList({"a.processado17.pdf", "b.pdf"}));
        }
    }
}
