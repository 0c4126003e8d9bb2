// The program under faults and awkward input: it keeps running, the user sees the right text,
// and no file is lost.
#include "support/AwkwardNames.h"
#include "support/GhostscriptName.h"
#include "support/WholeCycleRig.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace std::chrono_literals;

namespace {

QByteArray oneAlmLabel()
{
    return "ALM\r\nC1\r\nProduto\r\nSKU-1\r\nAzul\r\n";
}

QString relative(const DocumentRig& rig, const QString& path)
{
    return QDir(rig.source.path()).relativeFilePath(QDir::fromNativeSeparators(path));
}

} // namespace

TEST(Faults, SourceFolderDeletedAndCreatedAgain)
{
    WholeCycleRig rig;
    QDir(rig.source.path()).removeRecursively();
    rig.cycle.TimerTimer(rig.window);
    rig.cycle.TimerTimer(rig.window);
    EXPECT_EQ(rig.window.statusTexts, QStringList(2, "Diretório de origem não foi localizado !"));

    QDir().mkpath(rig.source.path());
    rig.source.write("estoque.alm", oneAlmLabel());
    rig.cycle.TimerTimer(rig.window); // the folder made again is not watched yet: a first look
    rig.settle();
    rig.cycle.TimerTimer(rig.window);
    EXPECT_EQ(rig.printers.pages.size(), 1) << "processing resumes";
    EXPECT_EQ(rig.window.statusTexts.size(), 2) << "the old message stays until a check fails again";
}

TEST(Faults, DestinationMissingStopsEveryStage)
{
    WholeCycleRig rig;
    rig.source.write("estoque.alm", oneAlmLabel());
    rig.source.write("boleto.pdf", "%PDF");
    QDir(rig.destination.path()).removeRecursively();
    rig.settle();
    rig.cycle.TimerTimer(rig.window);
    EXPECT_EQ(rig.window.statusTexts, QStringList{"Diretório de destino não foi localizado !"});
    EXPECT_TRUE(rig.source.exists("estoque.alm"));
    EXPECT_TRUE(rig.source.exists("boleto.pdf"));
    EXPECT_EQ(rig.log.count(), 0);
}

// One PDF that makes Ghostscript hang costs one time bound, not one every cycle: it gets its
// new name and an error, and the stages after it run.
TEST(Faults, AGhostscriptThatHangsIsEndedAndTheFileIsNotTriedAgain)
{
    // Long enough for the stand-in to start and record its call, under Wine too.
    WholeCycleRig rig(kQuickProgramBound);
    rig.fakes.hangOnCallWith("123_processado17.pdf");
    rig.source.write("123_labels.pdf", "%PDF");
    rig.source.write("estoque.alm", oneAlmLabel());
    const auto start = std::chrono::steady_clock::now();

    rig.settle();
    rig.cycle.TimerTimer(rig.window);
    rig.cycle.TimerTimer(rig.window);

    EXPECT_LT(std::chrono::steady_clock::now() - start, kQuickProgramBound + 10s) << "one hang, not two";
    const QStringList entries = rig.entries();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.first(), "Arquivo com erro ---------> " +
                                   QDir::toNativeSeparators(rig.source.filePath("123_processado17.pdf")) +
                                   " ERRO AO PROCESSAR (NÃO TERMINOU A TEMPO)");
    EXPECT_EQ(rig.programsCalled(), QStringList{kGhostscript});
    EXPECT_EQ(rig.printers.pages.size(), 1) << "the ALM stage ran";
    EXPECT_EQ(rig.source.files(), QStringList({"123_processado17.pdf", "estoque_processado17.alm"}));
    EXPECT_TRUE(rig.destination.files().isEmpty()) << "the temporary file is deleted";
}

// An ALM file whose printer failed midway leaves the header's components where later Full
// labels are drawn from: they must print as after a fresh start.
TEST(Faults, FullLabelsAfterAFailedAlmFilePrintAsAfterAFreshStart)
{
    QFile data(QStringLiteral(TEST_DATA_DIR "/produto.txt"));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    const QByteArray produto = data.readAll();
    WholeCycleRig fresh;
    fresh.source.write("loja_produtos.txt", produto);
    fresh.settle();
    fresh.cycle.TimerTimer(fresh.window);
    ASSERT_EQ(fresh.printers.pages.size(), 1);

    WholeCycleRig rig;
    rig.source.write("estoque.alm", oneAlmLabel());
    rig.printers.failAt = RecordingPrinters::Step::Begin;
    rig.settle();
    rig.cycle.TimerTimer(rig.window);
    ASSERT_TRUE(rig.entries().first().endsWith(" ERRO AO IMPRIMIR ETIQUETAS DO QUONDEX ALMOXARIFADO"));
    rig.printers.failAt = RecordingPrinters::Step::None;
    rig.source.write("loja_produtos.txt", produto);
    rig.settle();
    rig.cycle.TimerTimer(rig.window);

    ASSERT_EQ(rig.printers.pages.size(), 1);
    EXPECT_TRUE(rig.printers.pages.first().rendered == fresh.printers.pages.first().rendered);
    EXPECT_TRUE(rig.header.bc.isVisible());
}

TEST(Faults, AwkwardFileNamesReachTheProgramsWhole)
{
    WholeCycleRig rig;
    rig.settings.EXTENSOES[0] = QStringLiteral("*");
    QStringList names{"boleto com espaço.pdf", "say " + quoted("hi") + "; rm -rf x.pdf", "-dash.pdf",
                      "ação.pdf"};
#ifndef Q_OS_WIN
    names << "linha\nnova.pdf"; // a line break, which Windows names cannot hold
#endif
    for (const QString& name : names)
        rig.source.write(name, "%PDF");
    rig.source.write("-9 " + quoted("cupom") + ".cup", "c");
    rig.settle();
    rig.cycle.TimerTimer(rig.window);

    QStringList printed;
    QString spooled;
    for (const QStringList& call : rig.calls()) {
        if (call.first() == "sumatra.exe") {
            ASSERT_EQ(call.size(), 5);
            EXPECT_EQ(call.at(2), rig.settings.PRNA4);
            printed << relative(rig, call.at(4));
        } else if (call.first() == "spool.exe") {
            ASSERT_EQ(call.size(), 3);
            spooled = relative(rig, call.at(1));
        }
    }
    QStringList expected = names;
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    expected.replaceInStrings(".pdf", ".processado17.pdf"); // printed under the new name
    EXPECT_EQ(printed, expected);
    EXPECT_TRUE(
        QRegularExpression("^-9 " + QRegularExpression::escape(quoted("cupom")) + "_processado\\d+\\.cup$")
            .match(spooled)
            .hasMatch())
        << spooled.toStdString();
    for (QString name : names)
        EXPECT_TRUE(rig.source.exists(name.replace(".pdf", ".processado17.pdf"))) << name.toStdString();
}
