// The document stages inside a real cycle, with the label stages they do not own as recorders.
#include "cycle/ProcessingCycle.h"
#include "documents/CouponStage.h"
#include "documents/LabelPdfStage.h"
#include "documents/PatternDocumentStage.h"
#include "support/DocumentRig.h"
#include "support/MissingPrograms.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Stands in for a label stage: it touches no file and reports Completed, so the cycle goes on to
// the stages after it, and counts how often it was run.
class RecordingStage : public Stage
{
public:
    int runs = 0;
    End run(const QStringList&, const CycleInputs&) override
    {
        ++runs;
        return End::Completed;
    }
};

// The stages take the log, claims, programs and window inherited from DocumentRig, and the cycle
// takes the stages. The cycle is therefore declared after them, as members are built in the order
// of their declaration.
struct CycleRig : DocumentRig
{
    LabelPdfStage labelPdf{log, random, claims, programs, progress};
    RecordingStage fullProduto, fullProducto, alm, sgc;
    PatternDocumentStage a4{log, claims, programs, PatternDocumentStage::a4Route(), progress};
    CouponStage coupons{log, claims, programs, window, progress};
    PatternDocumentStage shipping{log, claims, programs, PatternDocumentStage::shippingRoute(), progress};
    ProcessingCycle cycle{settings, window, finder, clock,
                          CycleStages{labelPdf, fullProduto, fullProducto, alm, sgc, a4, coupons, shipping}};

    // The two printers must differ, since the tests tell which stage printed a file by the
    // printer's name in the call.
    CycleRig()
    {
        // Shipping printer "Envios", A4 printer "Escritorio".
        window.groups[FakeCycleWindow::index(PrinterGroup::A4)].selected = 1;
    }

    // The settings hold each list as slots plus a count. Slots past the count keep their old
    // values, so the count must be set along with them.
    void patterns(const QStringList& a4Patterns, const QStringList& shippingPatterns)
    {
        for (int i = 0; i < a4Patterns.size(); ++i)
            settings.EXTENSOES[i] = a4Patterns.at(i);
        settings.EXTENSOES_COUNT = static_cast<qint32>(a4Patterns.size());
        for (int i = 0; i < shippingPatterns.size(); ++i)
            settings.EXTENSOES2[i] = shippingPatterns.at(i);
        settings.EXTENSOES2_COUNT = static_cast<qint32>(shippingPatterns.size());
    }

    // Gives a pair for each SumatraPDF call, in call order: the printer and the file relative to
    // the source folder. Calls of other programs, such as Ghostscript, are left out.
    QList<QStringList> printed() const
    {
        QList<QStringList> result;
        for (const QStringList& call : calls())
            if (call.first() == QLatin1String("sumatra.exe"))
                result << QStringList{call.at(2), QDir(source.path()).relativeFilePath(call.last())};
        return result;
    }
};

} // namespace

// The halves carry the label file's new name, so a pattern that matches them (*etiqueta*) never
// prints a shipping label a second time on the A4 printer.
TEST(DocumentCycle, CroppedHalvesAreNotPrintedAgainByAPatternThatMatchesThem)
{
    CycleRig rig;
    rig.patterns({"*etiqueta*"}, {});
    rig.source.write("123_labels.pdf", "%PDF");

    rig.settle();
    rig.cycle.TimerTimer(rig.window);
    // The halves come into being during the first cycle, so it takes a second one to show that the
    // A4 pattern does not pick them up.
    rig.cycle.TimerTimer(rig.window);

    EXPECT_EQ(rig.printed(), QList<QStringList>({{"Envios", "123_processado17_etiqueta.pdf"},
                                                 {"Envios", "123_processado17_danfe.pdf"}}));
    EXPECT_EQ(rig.source.files(), QStringList({"123_processado17.pdf", "123_processado17_danfe.pdf",
                                               "123_processado17_etiqueta.pdf"}));
}

TEST(DocumentCycle, FileMatchedByBothListsGoesToTheA4PrinterOnly)
{
    CycleRig rig;
    rig.patterns({"nf*"}, {"*nf", "nf*"});
    rig.source.write("nf.pdf", "%PDF");

    rig.settle();
    rig.cycle.TimerTimer(rig.window);

    // The new name still matches "nf*" in the shipping list, so a second print on "Envios" would
    // show up here.
    EXPECT_EQ(rig.printed(), QList<QStringList>({{"Escritorio", "nf.processado17.pdf"}}));
    EXPECT_EQ(rig.source.files(), QStringList({"nf.processado17.pdf"}));
}

TEST(DocumentCycle, CouponsAreSpooledInSortedPathOrder)
{
    CycleRig rig;
    // This pattern matches none of the files below, which leaves the coupon stage as the only one
    // to start a program.
    rig.patterns({"*nada*"}, {});
    // The program runs, watching its folders, before the coupons come.
    rig.source.mkdir("m");
    rig.cycle.TimerTimer(rig.window);
    // Written out of order and with mixed case on purpose: a case-sensitive sort would put Z.cup
    // first, while the expected order is a, m/b, Z.
    for (const char* name : {"Z.cup", "m/b.cup", "a.cup"})
        rig.source.write(name, "%PDF");

    rig.settle();
    rig.cycle.TimerTimer(rig.window);

    QStringList spooled;
    for (const QStringList& call : rig.calls())
        spooled << QDir(rig.source.path()).relativeFilePath(call.at(1));
    EXPECT_EQ(spooled, QStringList({"a_processado17.cup", "m/b_processado17.cup", "Z_processado17.cup"}));
}

TEST(DocumentCycle, WithoutSumatraEachCycleLogsTheFirstA4FileAgainAndHandlesNothingAfterIt)
{
    CycleRig rig;
    QFile::remove(QDir(rig.fakes.folder()).filePath("sumatra.exe"));
    rig.patterns({"boleto*"}, {"nf*"});
    rig.source.write("boleto.pdf", "%PDF");
    rig.source.write("9.cup", "%PDF");
    rig.source.write("nf.pdf", "%PDF");

    rig.settle();
    rig.cycle.TimerTimer(rig.window);
    rig.cycle.TimerTimer(rig.window);

    // It keeps its found name, to be printed once SumatraPDF is there.
    const QString failed =
        rig.source.shownPath("boleto.pdf") + " ERRO AO IMPRIMIR DOCUMENTO A4" + kMissingSumatra;
    // One entry per cycle and none for the coupon or nf.pdf: the failed A4 stage ends each cycle
    // before the coupon and shipping stages get their turn.
    EXPECT_EQ(rig.entries(), QStringList({failed, failed}));
    EXPECT_EQ(rig.source.files(), QStringList({"9.cup", "boleto.pdf", "nf.pdf"}));
    EXPECT_TRUE(rig.calls().isEmpty());
}

TEST(DocumentCycle, SemRecortesLeavesLabelFilesAloneAndTheBlockGoesOn)
{
    CycleRig rig;
    rig.window.ghost = QStringLiteral("sem recortes");
    rig.source.write("123_labels.pdf", "%PDF");

    rig.settle();
    rig.cycle.TimerTimer(rig.window);

    EXPECT_TRUE(rig.calls().isEmpty());
    EXPECT_TRUE(rig.entries().isEmpty());
    EXPECT_EQ(rig.source.files(), QStringList({"123_labels.pdf"}));
    // One cycle should run each of these three once; it is their sum that is checked.
    EXPECT_EQ(rig.fullProduto.runs + rig.fullProducto.runs + rig.alm.runs, 3);
}

TEST(DocumentCycle, SourceAndDestinationFoldersEndingInASeparatorGiveSingleSeparatorPaths)
{
    CycleRig rig;
    // The window and the settings both hold the folder, so both get the trailing separator and
    // stay equal.
    rig.window.origem = rig.settings.ORIGEM = rig.source.path() + '/';
    rig.window.destino = rig.settings.DESTINO = rig.destination.path() + '/';
    rig.patterns({"boleto"}, {});
    rig.source.write("boleto.pdf", "%PDF");
    rig.source.write("123_labels.pdf", "%PDF");

    rig.settle();
    rig.cycle.TimerTimer(rig.window);

    const QStringList entries = rig.entries();
    // Three entries for the label file (itself and its two halves) and two for the A4 document.
    // The check must stop the test on failure, as at(4) below needs all five.
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries.at(0), "Arquivo processado -------> " + rig.source.shownPath("123_processado17.pdf"));
    EXPECT_EQ(entries.at(4),
              "--- Documento A4 ---------> " + rig.source.shownPath("boleto.processado17.pdf"));
    for (const QStringList& call : rig.calls())
        for (const QString& argument : call)
            EXPECT_FALSE(argument.contains("//")) << argument.toStdString();
}
