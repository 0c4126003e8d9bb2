#include "documents/PatternDocumentStage.h"
#include "support/DocumentRig.h"

#include <QDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

const QString kProcessed = QStringLiteral("Arquivo processado -------> ");

struct RouteCase
{
    const char* name;
    PatternDocumentStage::Route route;
    QString printer;
    QString detailPrefix;
    QString errorText;
    bool printsNewName;
};

// Built on first use, after the program's constant texts exist.
const std::vector<RouteCase>& routes()
{
    static const std::vector<RouteCase> cases{
        {"A4", PatternDocumentStage::a4Route(), "HP LaserJet \"A4\"", "--- Documento A4 ---------> ",
         " ERRO AO IMPRIMIR DOCUMENTO A4", false},
        {"shipping", PatternDocumentStage::shippingRoute(), "Zebra ZD220", "--- Impressora de Envios -> ",
         " ERRO AO IMPRIMIR ETIQUETA DE ENVIO", true},
    };
    return cases;
}

struct PatternRig : DocumentRig
{
    PatternDocumentStage stage;

    explicit PatternRig(const RouteCase& c,
                        std::chrono::milliseconds programBound = ProgramLauncher::kDefaultBound)
        : DocumentRig(programBound), stage(log, random, programs, unrenamed, c.route, progress)
    {
        settings.PRNA4 = QStringLiteral("HP LaserJet \"A4\"");
        settings.PRN = QStringLiteral("Zebra ZD220");
    }
};

} // namespace

TEST(PatternDocumentStage, PrintsOnItsPrinterLogsAndRenamesInItsOwnOrder)
{
    for (const RouteCase& c : routes()) {
        SCOPED_TRACE(c.name);
        PatternRig rig(c);
        const QString boleto = rig.source.write("Notas \"loja\" 2/boleto 1.pdf", "boleto");
        const QString doc = rig.source.write("sub/DOC.PDF", "doc");
        const QString boletoNew = rig.source.filePath("Notas \"loja\" 2/boleto 1.processado17.pdf");
        const QString docNew = rig.source.filePath("sub/DOC.processado17.pdf");

        EXPECT_EQ(rig.stage.run({boleto, doc}, rig.inputs()), Stage::End::Completed);

        // A4 prints the file under its found name and renames it afterwards; the shipping printer
        // gets it under its new name.
        const QList<QStringList> expected{
            {"sumatra.exe", "-print-to", c.printer, c.printsNewName ? boletoNew : boleto},
            {"sumatra.exe", "-print-to", c.printer, c.printsNewName ? docNew : doc},
        };
        EXPECT_EQ(rig.calls(), expected);
        // SumatraPDF found each file under the name it was given, renamed before or after it ran.
        using Seen = QMap<QString, QByteArray>;
        EXPECT_EQ(rig.fakes.filesSeen(), QList<Seen>({Seen{{expected[0].last(), "boleto"}},
                                                      Seen{{expected[1].last(), "doc"}}}));
        EXPECT_EQ(rig.entries(), QStringList({kProcessed + boletoNew, c.detailPrefix + boleto,
                                              kProcessed + docNew, c.detailPrefix + doc}));
        EXPECT_EQ(rig.source.files(),
                  QStringList({"Notas \"loja\" 2/boleto 1.processado17.pdf", "sub/DOC.processado17.pdf"}));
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
                               c.detailPrefix + twice, "Arquivo " + twice + " não pode ser impresso."}));
        EXPECT_TRUE(rig.source.exists("processados/nf.pdf"));
    }
}

// Logged as processed before printing; the error text is appended and the stage ends. The A4
// file still has its found name and is tried again next cycle; the shipping one was renamed.
TEST(PatternDocumentStage, SumatraMissingEndsTheStageWithItsErrorText)
{
    for (const RouteCase& c : routes()) {
        SCOPED_TRACE(c.name);
        PatternRig rig(c);
        QFile::remove(QDir(rig.fakes.folder()).filePath("sumatra.exe"));
        const QString first = rig.source.write("a.pdf");
        const QString second = rig.source.write("b.pdf");

        EXPECT_EQ(rig.stage.run({first, second}, rig.inputs()), Stage::End::Failed);

        EXPECT_EQ(rig.entries(),
                  QStringList({kProcessed + rig.source.filePath("a.processado17.pdf") + c.errorText,
                               c.detailPrefix + first}));
        EXPECT_EQ(rig.source.files(),
                  QStringList({c.printsNewName ? "a.processado17.pdf" : "a.pdf", "b.pdf"}));
    }
}

// A print that hangs until it is ended fails its file, but the file keeps its new name, so it
// is not printed again every cycle; the log entry can reprint it.
TEST(PatternDocumentStage, SumatraThatHangsEndsTheStageAndTheFileKeepsItsNewName)
{
    for (const RouteCase& c : routes()) {
        SCOPED_TRACE(c.name);
        PatternRig rig(c, std::chrono::milliseconds(500));
        const QString first = rig.source.write("a.pdf");
        const QString second = rig.source.write("b.pdf");
        rig.fakes.hangOnCallWith("/a.");

        EXPECT_EQ(rig.stage.run({first, second}, rig.inputs()), Stage::End::Failed);

        EXPECT_EQ(rig.entries(), QStringList({kProcessed + rig.source.filePath("a.processado17.pdf") + c.errorText +
                                                  " (NÃO TERMINOU A TEMPO)",
                                              c.detailPrefix + first}));
        EXPECT_EQ(rig.source.files(), QStringList({"a.processado17.pdf", "b.pdf"}));
    }
}
