// The day at a glance: what the log's entries of today say went out, and which files failed.
#include "cycle/DayCounts.h"
#include "cycle/PrintHistory.h"
#include "support/Doubles.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

namespace {

// A fixed day, from which the clock's times are set, so the counts do not depend on the day the
// tests run.
const QDate kToday(2026, 12, 15);

// A day of a seller's entries, as the stages write them.
void yesterdayAndToday(PrintLog& log, FakeClock& clock)
{
    // Two minutes before midnight, against one second after it below: the entries must be split by
    // calendar date, not by age. This day holds one label, one DANFE and one failed file.
    clock.at = QDateTime(kToday.addDays(-1), QTime(23, 58));
    log.add("Arquivo processado -------> /envios/0_processado1.pdf");
    log.add("--- Etiqueta -------------> /envios/0_processado1_etiqueta.pdf");
    log.add("--- Danfe Simplificado  --> /envios/0_processado1_danfe.pdf");
    log.add("Arquivo com erro ---------> /almox/0_processado2.alm");

    clock.at = QDateTime(kToday, QTime(0, 0, 1));
    // Two orders give the 2 labels and 2 DANFEs of the expected counts. Each entry starts with the
    // found path and then has its text replaced, as in a real cycle.
    for (int order : {1, 2}) {
        const int item = log.add(QStringLiteral("/envios/%1_labels.pdf").arg(order));
        log.setText(item,
                    QStringLiteral("Arquivo processado -------> /envios/%1_processado3.pdf").arg(order));
        log.add(QStringLiteral("--- Etiqueta -------------> /envios/%1_processado3_etiqueta.pdf").arg(order));
        log.add(QStringLiteral("--- Danfe Simplificado  --> /envios/%1_processado3_danfe.pdf").arg(order));
    }
    clock.advance(std::chrono::hours(9));
    // A label PDF whose DANFE failed to print: counted among the failed files, not the printed.
    log.add("Arquivo processado -------> /envios/3_processado4.pdf ERRO AO IMPRIMIR DANFE");
    // Neither this half nor the next adds to a count, because the entry of the file they belong to
    // ends in an error.
    log.add("--- Etiqueta -------------> /envios/3_processado4_etiqueta.pdf");
    log.add("--- Danfe Simplificado  --> /envios/3_processado4_danfe.pdf");
    // The A4 document and the one sent to the shipping printer below are counted together, as 2
    // documents.
    log.add("Arquivo processado -------> /docs/nf_processado5.pdf");
    log.add("--- Documento A4 ---------> /docs/nf_processado5.pdf");
    log.add("Arquivo processado -------> /docs/dce_processado6.pdf");
    log.add("--- Impressora de Envios -> /docs/dce_processado6.pdf");
    // Product labels are summed from the number at the end of the detail lines: 6 here and 14
    // below make 20.
    log.add("Arquivo processado -------> /almox/7_processado7.alm");
    log.add("--- Etiquetas ALMOXARIFADO> /almox/7.alm - Etiquetas impressas: 6");
    // An interrupted file is not among the failed ones, and its 14 labels count.
    log.add("Arquivo processado -------> /full/produto_processado8.txt INTERROMPIDO: PODE TER SIDO IMPRESSO");
    log.add("--- Etiquetas Full -------> /full/produto.txt - Etiquetas impressas: 14");
    log.add("Arquivo com erro ---------> /almox/9_processado9.sgc");
    log.add("/envios/10_labels.pdf ERRO AO PROCESSAR");
    // A file that cannot be printed is not counted as failed. The 3 are order 3 with its DANFE
    // error, the .sgc file and order 10.
    log.add("Arquivo /envios/11_labels.pdf não pode ser impresso.");
}

// In order: shipping labels, DANFEs, documents, product labels, files with an error.
const DayCounts kTodayCounts{2, 2, 2, 20, 3};

} // namespace

TEST(DayCounts, CountsTodaysPrintsAndFailedFilesAlsoAfterARestartAndStartAgainAtMidnight)
{
    TempTree folder;
    FakeClock clock;
    {
        // The inner scope ends this log and its history before a second pair opens the same file,
        // which plays the restart.
        PrintLog log(clock);
        PrintHistory history(log, folder.filePath(PrintHistory::kFileName));
        history.restore();
        yesterdayAndToday(log, clock);
        EXPECT_EQ(DayCounts::of(log, kToday), kTodayCounts);
        EXPECT_EQ(DayCounts::of(log, kToday).text(),
                  "Hoje: 2 etiquetas de envio, 2 DANFEs, 2 documentos, 20 etiquetas de produto, 3 com erro");
    }
    clock.advance(std::chrono::hours(1));
    PrintLog log(clock);
    PrintHistory history(log, folder.filePath(PrintHistory::kFileName));
    history.restore();
    EXPECT_EQ(DayCounts::of(log, kToday), kTodayCounts) << "restored entries of today count";
    // Restored entries keep their own times; stamped with the time of the restore, yesterday's
    // label would count for today.
    EXPECT_EQ(DayCounts::of(log, kToday.addDays(-1)).labels, 1);

    // The log still holds the entries of both earlier days, so only their dates keep them out of
    // the new day's counts.
    clock.at = QDateTime(kToday.addDays(1), QTime(0, 0, 30));
    log.add("Arquivo processado -------> /envios/12_processado10.pdf");
    log.add("--- Etiqueta -------------> /envios/12_processado10_etiqueta.pdf");
    EXPECT_EQ(DayCounts::of(log, kToday.addDays(1)), (DayCounts{1, 0, 0, 0, 0}));
}

// Entries of a history without times were made on no known day: they count for none.
TEST(DayCounts, EntriesWithoutATimeCountForNoDay)
{
    TempTree folder;
    folder.write(PrintHistory::kFileName,
                 "0\tArquivo processado -------> /envios/1_processado4.pdf\n"
                 "1\t--- Etiqueta -------------> /envios/1_processado4_etiqueta.pdf\n");
    FakeClock clock;
    // The restore happens on kToday, so giving these entries the current time would wrongly count
    // one label.
    clock.at = QDateTime(kToday, QTime(10, 0));
    PrintLog log(clock);
    PrintHistory history(log, folder.filePath(PrintHistory::kFileName));
    history.restore();
    EXPECT_EQ(DayCounts::of(log, kToday), DayCounts{});
}
