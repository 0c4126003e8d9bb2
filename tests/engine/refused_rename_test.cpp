// A file that refuses its new name (a read-only share, a viewer holding it open) is never printed
// or spooled twice, and its failure is one entry in the log, not one every cycle.
#include "cycle/PrintHistory.h"
#include "support/WholeCycleRig.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kRenameError = QStringLiteral(" ERRO AO RENOMEAR O ARQUIVO");

QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString native(const TempTree& tree, const QString& relative)
{
    return QDir::toNativeSeparators(tree.filePath(relative));
}

// Something else already holds the new name: the rename is refused by the file system itself.
void blockNewName(const TempTree& tree, const QString& newName)
{
    tree.mkdir(newName);
    tree.write(newName + "/ocupado", "x");
}

void unblock(const TempTree& tree, const QString& newName)
{
    ASSERT_TRUE(QDir(tree.filePath(newName)).removeRecursively());
}

} // namespace

// Where the file is renamed before anything is printed, a refusal stops it there: nothing
// printed or spooled, nothing logged as processed, and the next cycle tries again quietly.
TEST(RefusedRename, StopsTheFileBeforeAnythingIsPrintedAndIsLoggedOnce)
{
    struct Case
    {
        const char* name;
        QString file;
        QByteArray content;
        QString newName;
    };
    const Case cases[] = {
        {"label PDF", "123_labels.pdf", "%PDF", "123_processado17.pdf"},
        {"Full", "loja_produtos.txt", fixture("produto.txt"), "loja_produtos_processado17.txt"},
        {"ALM", "estoque.alm", "ALM\r\nC1\r\nProduto\r\nSKU-1\r\nAzul\r\n", "estoque_processado17.alm"},
        {"SGC", "lista.sgc", "SGC\r\nC1\r\nProduto\r\nSKU-1\r\nAzul\r\n", "lista_processado17.sgc"},
        {"coupon", "9.cup", "cupom", "9_processado17.cup"},
        {"shipping document", "nf 1.pdf", "%PDF", "nf 1.processado17.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.content.isEmpty());
        WholeCycleRig rig;
        rig.source.write(c.file, c.content);
        blockNewName(rig.source, c.newName);
        rig.settle();

        for (int cycle = 0; cycle < 3; ++cycle)
            rig.cycle.TimerTimer(rig.window);

        EXPECT_EQ(rig.entries(), QStringList{native(rig.source, c.file) + kRenameError});
        EXPECT_TRUE(rig.source.exists(c.file));
        EXPECT_TRUE(rig.printers.pages.isEmpty());
        for (const QStringList& call : rig.calls()) {
            // Only Ghostscript's first pass runs, which comes before the rename.
            EXPECT_EQ(call.first(), "gs");
            EXPECT_TRUE(call.contains("-sDEVICE=ps2write")) << call.join(' ').toStdString();
        }
        EXPECT_TRUE(rig.destination.files().isEmpty()) << "the temporary PostScript file is deleted";

        unblock(rig.source, c.newName);
        rig.cycle.TimerTimer(rig.window);
        EXPECT_FALSE(rig.source.exists(c.file)) << "handled once the name is free";
        EXPECT_GT(rig.entries().size(), 1);
    }
}

// The rest of the stage is not held up by one file that keeps its name.
TEST(RefusedRename, TheStageGoesOnWithItsNextFile)
{
    WholeCycleRig rig;
    const QString almLabel = "ALM\r\nC1\r\nProduto\r\nSKU-1\r\nAzul\r\n";
    rig.source.write("a.alm", almLabel.toUtf8());
    rig.source.write("b.alm", almLabel.toUtf8());
    blockNewName(rig.source, "a_processado17.alm");
    rig.settle();

    rig.cycle.TimerTimer(rig.window);

    EXPECT_EQ(rig.entries(),
              QStringList({native(rig.source, "a.alm") + kRenameError,
                           "Arquivo processado -------> " + native(rig.source, "b_processado17.alm"),
                           "--- Etiquetas ALMOXARIFADO> " + native(rig.source, "b.alm") +
                               " - Etiquetas impressas: 3"}));
    EXPECT_EQ(rig.printers.pages.size(), 1);
    EXPECT_TRUE(rig.header.bc.isVisible());
}

// An A4 document is printed before it is renamed: one printed but not renamed is remembered,
// also across a restart, and later cycles only try the rename again until it succeeds or the
// file changes.
TEST(RefusedRename, APrintedA4DocumentIsRenamedLaterButNeverPrintedAgain)
{
    WholeCycleRig rig;
    const QString boleto = native(rig.source, "boleto.pdf");
    rig.source.write("boleto.pdf", "%PDF boleto");
    blockNewName(rig.source, "boleto.processado17.pdf");
    rig.settle();

    for (int cycle = 0; cycle < 3; ++cycle)
        rig.cycle.TimerTimer(rig.window);
    EXPECT_EQ(rig.programsCalled(), QStringList{"sumatra.exe"});
    EXPECT_EQ(rig.entries(), QStringList({boleto + kRenameError, "--- Documento A4 ---------> " + boleto}));

    {
        // A restart: the memory comes back from its file, and the program does not print it again.
        UnrenamedPrints reloaded(rig.state.filePath(UnrenamedPrints::kFileName));
        Engine restarted({rig.settings, rig.log, rig.header, rig.window, rig.printers, rig.random, rig.clock,
                          rig.finder, rig.programs, rig.dialogs, rig.desktop, reloaded, rig.progress});
        restarted.cycle().TimerTimer(rig.window); // its first look at the file
        rig.settle();
        restarted.cycle().TimerTimer(rig.window);
        EXPECT_EQ(rig.programsCalled(), QStringList{"sumatra.exe"});

        unblock(rig.source, "boleto.processado17.pdf");
        restarted.cycle().TimerTimer(rig.window);
        EXPECT_EQ(rig.programsCalled(), QStringList{"sumatra.exe"}) << "renamed, not printed";
        EXPECT_EQ(rig.source.files(), QStringList{"boleto.processado17.pdf"});
        EXPECT_EQ(rig.entries().last(), "Arquivo processado -------> " + native(rig.source, "boleto.processado17.pdf"));
    }
}

TEST(RefusedRename, AnA4DocumentWrittenAnewUnderARememberedNameIsPrintedAgain)
{
    WholeCycleRig rig;
    rig.source.write("boleto.pdf", "%PDF boleto");
    blockNewName(rig.source, "boleto.processado17.pdf");
    rig.settle();
    rig.cycle.TimerTimer(rig.window);
    rig.cycle.TimerTimer(rig.window);
    ASSERT_EQ(rig.programsCalled(), QStringList{"sumatra.exe"});

    rig.source.write("boleto.pdf", "%PDF outro boleto");
    rig.settle();
    rig.cycle.TimerTimer(rig.window);
    EXPECT_EQ(rig.programsCalled(), QStringList({"sumatra.exe", "sumatra.exe"}));
}
