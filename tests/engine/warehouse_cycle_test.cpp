// The warehouse label stages inside a real cycle with the real document stages and stand-in programs.
#include "support/WholeCycleRig.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using WarehouseCycleRig = WholeCycleRig;

// A complete one-label file: marker, code, name, SKU and variation, each ended by CR LF. The stage
// counts printed labels in whole rows of three, so this single label is logged as 3.
QByteArray oneLabel(const QByteArray& marker)
{
    return marker + "\r\nC1\r\nProduto\r\nSKU-1\r\nAzul\r\n";
}

TEST(WarehouseCycle, ErrorInTheFirstSgcFileEndsTheCycleAndTheNextCycleTakesTheSecond)
{
    WarehouseCycleRig rig;
    // As the log shows them.
    const QString almA = QDir::toNativeSeparators(rig.source.write("a.alm", oneLabel("ALM")));
    const QString almB = QDir::toNativeSeparators(rig.source.write("b.ALM", oneLabel("ALM")));
    const QString sgcA = QDir::toNativeSeparators(rig.source.write("a.sgc", oneLabel("SGC")));
    const QString sgcB = QDir::toNativeSeparators(rig.source.write("b.sgc", oneLabel("SGC")));
    for (const char* name : {"boleto.pdf", "9.cup", "nf.pdf"})
        rig.source.write(name, "dados");

    // The printer fails: the ALM error ends the ALM stage only, the SGC error the whole cycle.
    rig.printers.failAt = RecordingPrinters::Step::Begin;
    rig.settle();
    rig.cycle.TimerTimer(rig.window);

    EXPECT_EQ(rig.entries(), QStringList({almA + " ERRO AO IMPRIMIR ETIQUETAS DO QUONDEX ALMOXARIFADO",
                                          sgcA + " ERRO AO IMPRIMIR ETIQUETAS DO SGC"}));
    // The failed files already carry their new names, so the next cycle does not take them again.
    // Everything the failed cycle had not reached keeps its name.
    EXPECT_EQ(rig.source.files(), QStringList({"9.cup", "a_processado17.alm", "a_processado17.sgc", "b.ALM",
                                               "b.sgc", "boleto.pdf", "nf.pdf"}));
    // The SGC error ends the cycle before the document stages, so no program has been started for
    // the two PDFs or 9.cup.
    EXPECT_TRUE(rig.calls().isEmpty());

    rig.printers.failAt = RecordingPrinters::Step::None;
    rig.cycle.TimerTimer(rig.window);

    // The log runs on across cycles, so the two errors of the first are dropped here. The size
    // check then guards the slice of four that is compared.
    const QStringList second = rig.entries().mid(2);
    ASSERT_GE(second.size(), 4);
    EXPECT_EQ(second.mid(0, 4),
              QStringList({"Arquivo processado -------> " + rig.source.shownPath("b_processado17.alm"),
                           "--- Etiquetas ALMOXARIFADO> " + almB + " - Etiquetas impressas: 3",
                           "Arquivo processado -------> " + rig.source.shownPath("b_processado17.sgc"),
                           "--- Etiquetas SGC --------> " + sgcB + " - Etiquetas impressas: 3"}));
    EXPECT_EQ(rig.printers.pages.size(), 2);
    EXPECT_EQ(rig.programsCalled(), QStringList({"sumatra.exe", "spool.exe", "sumatra.exe"}));
    // The files marked in the failed cycle keep that single mark and were not printed later: the
    // two pages counted above come from the b files. 9.cup has left the folder.
    EXPECT_EQ(rig.source.files(),
              QStringList({"a_processado17.alm", "a_processado17.sgc", "b_processado17.alm",
                           "b_processado17.sgc", "boleto.processado17.pdf", "nf.processado17.pdf"}));
}

} // namespace
