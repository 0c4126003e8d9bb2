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

const SystemClock kSystemClock;

// One run of the program as far as the log goes: a log and its history in the folder.
struct ProgramRun
{
    explicit ProgramRun(const TempTree& folder, const Clock& clock = kSystemClock)
        : log(clock), history(log, folder.filePath(PrintHistory::kFileName))
    {
        history.restore();
    }

    QList<QDateTime> times() const
    {
        QList<QDateTime> all;
        for (int i = 0; i < log.count(); ++i)
            all << log.madeAt(i);
        return all;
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

// Entries older than 90 days leave the working history for one archive file per month beside it,
// readable text; the rest, and entries without a time, come back. An archive is added to, never
// written over.
TEST(PrintHistory, EntriesOlderThanNinetyDaysMoveToOneArchivePerMonth)
{
    TempTree folder;
    folder.write("taluvoprint-historico-2026-08.txt", "2026-08-01 09:00:00\tde antes\n");
    const QDateTime now(QDate(2026, 12, 15), QTime(12, 0));
    const QDateTime line = now.addDays(-90); // 2026-09-16 12:00
    FakeClock clock;
    auto entryAt = [&](int number, const QDateTime& at, const QString& text) {
        return QStringLiteral("%1 %2\t%3\n")
            .arg(number)
            .arg(at.toUTC().toString(Qt::ISODateWithMs), text)
            .toUtf8();
    };
    folder.write(PrintHistory::kFileName,
                 "0\tsem hora\n" + entryAt(1, QDateTime(QDate(2026, 8, 31), QTime(23, 0)), "agosto") +
                     entryAt(2, line.addSecs(-60), "setembro, um minuto antes da linha") +
                     entryAt(3, line, "setembro, na linha") + entryAt(4, now.addSecs(-60), "hoje") +
                     "0\tsem hora, mudada\n");
    clock.at = now;
    {
        ProgramRun run(folder, clock);
        EXPECT_EQ(run.texts(), QStringList({"sem hora, mudada", "setembro, na linha", "hoje"}));
    }
    EXPECT_EQ(folder.read("taluvoprint-historico-2026-08.txt"),
              "2026-08-01 09:00:00\tde antes\n2026-08-31 23:00:00\tagosto\n");
    EXPECT_EQ(folder.read("taluvoprint-historico-2026-09.txt"),
              "2026-09-16 11:59:00\tsetembro, um minuto antes da linha\n");

    // The working history holds what the log shows: the next start archives nothing again.
    ProgramRun again(folder, clock);
    EXPECT_EQ(again.texts(), QStringList({"sem hora, mudada", "setembro, na linha", "hoje"}));
    EXPECT_EQ(folder.files(), QStringList({"taluvoprint-historico-2026-08.txt",
                                           "taluvoprint-historico-2026-09.txt", PrintHistory::kFileName}));
    EXPECT_EQ(folder.read("taluvoprint-historico-2026-09.txt").count('\n'), 1);
}

// A year of entries comes back whole: the log is not cut to its last entries.
TEST(PrintHistory, EveryEntryOfTheWorkingHistoryComesBack)
{
    TempTree folder;
    QByteArray lines;
    for (int i = 0; i < 5000; ++i)
        lines += QByteArray::number(i) + "\tentrada " + QByteArray::number(i) + '\n';
    folder.write(PrintHistory::kFileName, lines);
    ProgramRun run(folder);
    ASSERT_EQ(run.log.count(), 5000);
    EXPECT_EQ(run.log.text(4999), "entrada 4999");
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
        {"a time that is none, or a time without a text",
         "0 2026-12-15T10:00:00.000Z\tprimeira\n1 ontem\tsegunda\n2 2026-12-15T10:00:00.000Z\n3\tquarta\n",
         {"primeira", "quarta"}},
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

    EXPECT_EQ(fakes.calls(), QList<QStringList>({{"sumatra.exe", "-print-to", "Zebra", "-print-settings",
                                                  "noscale", "-silent", "/envios/123_danfe.pdf"}}));
}

// Each entry keeps the time it was made, not that of its last change, across restarts; a change
// of text after the restart keeps it too.
TEST(PrintHistory, EntriesKeepTheTimeTheyWereMadeAcrossRestarts)
{
    TempTree folder;
    FakeClock clock;
    const QDateTime made(QDate(2026, 12, 14), QTime(9, 41, 7, 250));
    clock.at = made;
    {
        ProgramRun first(folder, clock);
        first.log.add("/envios/123_labels.pdf");
        clock.advance(std::chrono::seconds(90));
        first.log.setText(0, "Arquivo processado -------> /envios/123_processado17.pdf");
        first.log.add("--- Etiqueta -------------> /envios/123_processado17_etiqueta.pdf");
    }
    clock.advance(std::chrono::hours(20));
    const QList<QDateTime> expected{made, made.addSecs(90)};
    ProgramRun second(folder, clock);
    EXPECT_EQ(second.times(), expected);
    second.log.appendText(0, " ERRO AO IMPRIMIR DANFE");
    ProgramRun third(folder, clock);
    EXPECT_EQ(third.times(), expected);
    EXPECT_EQ(third.log.text(0),
              "Arquivo processado -------> /envios/123_processado17.pdf ERRO AO IMPRIMIR DANFE");
}

// A history written before entries had times loads: its entries come back without one, and the
// entries made since have theirs, also at the next start.
TEST(PrintHistory, AnOldFileWithoutTimesStillLoads)
{
    TempTree folder;
    folder.write(PrintHistory::kFileName,
                 "0\t/envios/1_labels.pdf\n"
                 "0\tArquivo processado -------> /envios/1_processado4.pdf\n"
                 "1\t--- Etiqueta -------------> /envios/1_processado4_etiqueta.pdf\n"
                 "2\trepetida\n2\n");
    FakeClock clock;
    clock.at = QDateTime(QDate(2026, 12, 15), QTime(8, 0));
    const QStringList old{"Arquivo processado -------> /envios/1_processado4.pdf",
                          "--- Etiqueta -------------> /envios/1_processado4_etiqueta.pdf"};
    {
        ProgramRun first(folder, clock);
        EXPECT_EQ(first.texts(), old);
        EXPECT_TRUE(first.history.setAside().isEmpty());
        EXPECT_EQ(first.times(), QList<QDateTime>({QDateTime(), QDateTime()}));
        first.log.add("/envios/2.alm");
    }
    ProgramRun second(folder, clock);
    EXPECT_EQ(second.texts(), old + QStringList{"/envios/2.alm"});
    EXPECT_EQ(second.times(), QList<QDateTime>({QDateTime(), QDateTime(), *clock.at}));
}
