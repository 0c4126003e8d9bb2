// The print log outlives a restart through its history file.
#include "cycle/PrintHistory.h"
#include "cycle/PrintLogActions.h"
#include "platform/ProgramLauncher.h"
#include "support/Doubles.h"
#include "support/FakePrograms.h"
#include "support/TempTree.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One run of the program as far as the log goes: a log and its history in the folder.
struct ProgramRun
{
    explicit ProgramRun(const TempTree& folder) : history(log, folder.filePath(PrintHistory::kFileName))
    {
        history.restore();
    }

    QStringList texts() const
    {
        QStringList all;
        for (int i = 0; i < log.count(); ++i)
            all << log.text(i);
        return all;
    }

    PrintLog log;
    PrintHistory history;
};

} // namespace

TEST(PrintHistory, EntriesComeBackAfterARestartUntickedInOrderWithTheirLastText)
{
    TempTree folder;
    const QString odd = QStringLiteral("--- Documento A4 ---------> /envios/linha\nnova \\ ação.pdf");
    {
        ProgramRun first(folder);
        first.log.add("/envios/123_labels.pdf");
        first.log.add("--- Etiqueta -------------> /envios/123_etiqueta.pdf");
        first.log.setText(0, "Arquivo processado -------> /envios/123_processado17.pdf");
        first.log.add(odd);
        first.log.setTicked(1, true);

        // A crash loses nothing either: what is in the file while the program still runs
        // brings the same entries back.
        TempTree crashed;
        crashed.write(PrintHistory::kFileName, folder.read(PrintHistory::kFileName));
        ProgramRun afterCrash(crashed);
        EXPECT_EQ(afterCrash.texts(), first.texts());
    }

    ProgramRun second(folder);
    EXPECT_EQ(second.texts(), QStringList({"Arquivo processado -------> /envios/123_processado17.pdf",
                                           "--- Etiqueta -------------> /envios/123_etiqueta.pdf", odd}));
    for (int i = 0; i < second.log.count(); ++i)
        EXPECT_FALSE(second.log.isTicked(i));

    // Entries added after the restart follow the restored ones, also at the next start.
    second.log.add("/envios/9.cup");
    second.log.appendText(3, " ERRO AO IMPRIMIR CUPOM DO QUONDEX ALMOXARIFADO");
    ProgramRun third(folder);
    EXPECT_EQ(third.texts().size(), 4);
    EXPECT_EQ(third.texts().last(), "/envios/9.cup ERRO AO IMPRIMIR CUPOM DO QUONDEX ALMOXARIFADO");
}

TEST(PrintHistory, OnlyTheLastThousandEntriesComeBack)
{
    TempTree folder;
    {
        ProgramRun first(folder);
        for (int i = 0; i < 1005; ++i)
            first.log.add(QStringLiteral("entrada %1").arg(i));
    }
    ProgramRun second(folder);
    ASSERT_EQ(second.log.count(), 1000);
    EXPECT_EQ(second.log.text(0), "entrada 5");
    EXPECT_EQ(second.log.text(999), "entrada 1004");
}

TEST(PrintHistory, LimparEmptiesTheFileToo)
{
    TempTree folder;
    {
        ProgramRun first(folder);
        first.log.add("/envios/a.pdf");
        first.log.clear();
        EXPECT_TRUE(folder.read(PrintHistory::kFileName).isEmpty());
        first.log.add("/envios/b.pdf");
    }
    EXPECT_EQ(ProgramRun(folder).texts(), QStringList{"/envios/b.pdf"});
}

TEST(PrintHistory, ADamagedFileIsSetAsideAndANewOneBegun)
{
    for (const QByteArray& damaged : {QByteArray("0\t\xff\xfe\n"), QByteArray("x\ttexto\n"),
                                      QByteArray("0\tbarra no fim \\\n"), QByteArray(4096, '\0')}) {
        SCOPED_TRACE(damaged.toStdString());
        TempTree folder;
        folder.write(PrintHistory::kFileName, damaged);

        ProgramRun run(folder);
        EXPECT_TRUE(run.texts().isEmpty());
        ASSERT_FALSE(run.history.setAside().isEmpty());
        QFile aside(run.history.setAside());
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), damaged) << "kept as it was";

        run.log.add("/envios/novo.pdf");
        EXPECT_EQ(ProgramRun(folder).texts(), QStringList{"/envios/novo.pdf"});
    }
}

// A power cut inside a line, or a line spoilt otherwise, costs that line only.
TEST(PrintHistory, ADamagedLineCostsThatLineOnly)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QStringList entries;
    };
    const QByteArray zeros(4096, '\0');
    const Case cases[] = {
        {"last line cut inside a letter, then the zeros a file system leaves",
         "0\tArquivo processado -------> /envios/a_processado1.alm\n1\t/envios/b.alm\n1\t/envios/b.alm ERRO "
         "AO "
         "IMPRIMIR ETIQUETAS DO QUONDEX ALMOXARIFADO\n2\tArquivo N\xc3" +
             zeros,
         {"Arquivo processado -------> /envios/a_processado1.alm",
          "/envios/b.alm ERRO AO IMPRIMIR ETIQUETAS DO QUONDEX ALMOXARIFADO"}},
        {"damaged lines between good ones",
         "0\tprimeira\nsem tabulacao\n1\t\xff\xfe\n" + zeros +
             "\n2\tterceira\n3\tbarra no fim \\\n4\tquinta\n",
         {"primeira", "terceira", "quinta"}},
        {"a withdrawn entry", "0\tprimeira\n1\trepetida\n1\n2\tterceira\n", {"primeira", "terceira"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree folder;
        folder.write(PrintHistory::kFileName, c.bytes);
        {
            ProgramRun run(folder);
            EXPECT_EQ(run.texts(), c.entries);
            EXPECT_TRUE(run.history.setAside().isEmpty());
            run.log.add("nova");
        }
        // Written anew without the damage, and followed as before.
        EXPECT_EQ(ProgramRun(folder).texts(), c.entries + QStringList{"nova"});
        EXPECT_FALSE(folder.read(PrintHistory::kFileName).contains('\0'));
    }
}

TEST(PrintHistory, ARestoredEntryIsReprintedAsANewOne)
{
    TempTree folder;
    {
        ProgramRun first(folder);
        first.log.add("--- Danfe Simplificado  --> /envios/123_danfe.pdf");
    }
    ProgramRun second(folder);
    FakePrograms fakes;
    fakes.install("sumatra.exe");
    ProgramLauncher programs({fakes.folder()});
    Settings settings;
    settings.PRN = "Zebra";
    ScriptedDialogs dialogs;
    RecordingDesktop desktop;
    FixedRandom random;
    Journal journal(folder.filePath(Journal::kFileName));
    FileClaims claims(random, journal);
    PrintLogActions actions(second.log, settings, programs, dialogs, desktop, claims);
    second.log.setTicked(0, true);

    actions.btnReimprimirClick();

    EXPECT_EQ(fakes.calls(), QList<QStringList>({{"sumatra.exe", "-print-to", "Zebra", "-silent",
                                                  "/envios/123_danfe.pdf"}}));
}
