// The print log as the seller uses it in the window: the search above it, the time of each
// entry, the day's counts, and what a reprint acts on.
#include "FormFixture.h"
#include "app/DayCountsLabel.h"
#include "cycle/PrintHistory.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QDateTime kMorning(QDate(2026, 12, 15), QTime(10, 15));

struct LogWindow
{
    FormFixture f;
    QLineEdit* search = nullptr;
    QListView* list = nullptr;

    LogWindow()
    {
        f.clock.at = kMorning;
        f.fakes.install(QStringLiteral("sumatra.exe"));
        f.start().show();
        f.timer()->stop();
        f.settings.PRN = QStringLiteral("Envios");
        search = f.control<QLineEdit>("txtBuscar");
        list = f.control<QListView>("lstPrint");
    }

    QStringList shown() const
    {
        QStringList texts;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            texts << list->model()->index(row, 0).data().toString();
        return texts;
    }
    // Key by key, as typed; a letter with an accent as a keyboard layout sends it, by its text.
    void type(const QString& text)
    {
        search->clear();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(search, &press);
            QCoreApplication::sendEvent(search, &release);
        }
        EXPECT_EQ(search->text(), text);
    }
    // The files sent since the last look.
    QStringList reprinted()
    {
        EXPECT_TRUE(f.logWork([this] { f.control<QPushButton>("btnReimprimir")->click(); }));
        QStringList files;
        for (const QStringList& call : f.fakes.calls().mid(m_seen))
            files << call.last();
        m_seen = static_cast<int>(f.fakes.calls().size());
        return files;
    }

private:
    int m_seen = 0;
};

} // namespace

TEST(WindowLogSearch, NarrowsTheLogAsTheSellerTypesIgnoringCaseAndAccentsAndEscShowsAll)
{
    LogWindow w;
    PrintLog& log = w.f.log;
    log.add("Arquivo processado -------> /envios/2000004567_processado3.pdf");
    log.add("--- Etiqueta -------------> /envios/2000004567_processado3_etiqueta.pdf");
    log.add("--- Documento A4 ---------> /docs/Pedido João_processado4.pdf");
    log.add("/envios/AÇÃO_labels.pdf ERRO AO PROCESSAR");
    log.add("Arquivo processado -------> /envios/99_processado5.pdf");
    const QStringList all{
        "10:15  Arquivo processado -------> /envios/2000004567_processado3.pdf",
        "10:15      --- Etiqueta -------------> /envios/2000004567_processado3_etiqueta.pdf",
        "10:15      --- Documento A4 ---------> /docs/Pedido João_processado4.pdf",
        "10:15  /envios/AÇÃO_labels.pdf ERRO AO PROCESSAR",
        "10:15  Arquivo processado -------> /envios/99_processado5.pdf",
    };
    EXPECT_EQ(w.shown(), all);
    EXPECT_EQ(w.search->placeholderText(), "Buscar");

    const struct
    {
        const char* typed;
        QList<int> rows;
    } cases[] = {
        {"4567", {0, 1}},         // an order number inside a path
        {"JOAO", {2}},            // no case, no accent
        {"joão", {2}},            // the accent typed as well
        {"acao_", {3}},           // "AÇÃO" in the file name
        {"erro ao", {3}},         // an error word
        {"processado5.PDF", {4}}, // a file name
        {"2000004568", {}},       // nothing
        {"   ", {0, 1, 2, 3, 4}}, // blanks alone narrow nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        w.type(QString::fromUtf8(c.typed));
        QStringList expected;
        for (int row : c.rows)
            expected << all.at(row);
        EXPECT_EQ(w.shown(), expected);
    }

    w.type("joao");
    QTest::keyClick(w.search, Qt::Key_Escape);
    EXPECT_TRUE(w.search->text().isEmpty());
    EXPECT_EQ(w.shown(), all);

    // An entry made while the search is on is shown only when it matches.
    w.type("4567");
    log.add("--- Danfe Simplificado  --> /envios/2000004567_processado3_danfe.pdf");
    log.add("Arquivo processado -------> /envios/77_processado6.pdf");
    EXPECT_EQ(w.shown().size(), 3);
    EXPECT_TRUE(w.shown().last().endsWith("2000004567_processado3_danfe.pdf"));
}

// "Reimprimir" sends the ticked entries that are shown; a tick hidden by the search is kept and
// acts again once it shows. A file's entry ticked in the list ticks its details.
TEST(WindowLogSearch, ReprintActsOnShownTicksOnlyAndKeepsTheHiddenOnes)
{
    LogWindow w;
    PrintLog& log = w.f.log;
    log.add("Arquivo processado -------> /envios/1_processado3.pdf");
    log.add("--- Etiqueta -------------> /envios/1_processado3_etiqueta.pdf");
    log.add("--- Danfe Simplificado  --> /envios/1_processado3_danfe.pdf");
    log.add("Arquivo processado -------> /envios/2_processado4.pdf");
    log.add("--- Etiqueta -------------> /envios/2_processado4_etiqueta.pdf");
    log.add("--- Danfe Simplificado  --> /envios/2_processado4_danfe.pdf");
    log.setTicked(1, true);

    w.type("2_processado4");
    ASSERT_EQ(w.shown().size(), 3);
    // The file's tick box, as a click on it sets it.
    QAbstractItemModel* model = w.list->model();
    ASSERT_TRUE(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model->index(2, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(w.reprinted(),
              QStringList({"/envios/2_processado4_etiqueta.pdf", "/envios/2_processado4_danfe.pdf"}));
    EXPECT_TRUE(log.isTicked(1)) << "the hidden tick is kept";

    w.type("nada assim");
    w.f.control<QPushButton>("btnReimprimir")->click();
    EXPECT_EQ(w.f.dialogs.messages,
              QStringList{"Selecione um item na lista para fazer a reimpressão do mesmo!"});

    QTest::keyClick(w.search, Qt::Key_Escape);
    EXPECT_EQ(w.reprinted(),
              QStringList({"/envios/1_processado3_etiqueta.pdf", "/envios/2_processado4_etiqueta.pdf",
                           "/envios/2_processado4_danfe.pdf"}));
}

// An entry shows the hours and minutes it was made today, and its date from the next day on.
TEST(WindowLogTimes, TodaysEntriesShowTheirTimeAndEarlierOnesTheirDate)
{
    LogWindow w;
    w.f.clock.at = QDateTime(QDate(2026, 12, 15), QTime(23, 59, 30));
    w.f.log.add("Arquivo processado -------> /envios/1_processado3.pdf");
    EXPECT_EQ(w.shown(), QStringList{"23:59  Arquivo processado -------> /envios/1_processado3.pdf"});

    w.f.clock.at = QDateTime(QDate(2026, 12, 16), QTime(0, 0, 10));
    w.f.log.add("--- Etiqueta -------------> /envios/1_processado3_etiqueta.pdf");
    EXPECT_EQ(w.shown(),
              QStringList({"15/12/2026  Arquivo processado -------> /envios/1_processado3.pdf",
                           "00:00      --- Etiqueta -------------> /envios/1_processado3_etiqueta.pdf"}));
}

// The counts above the log: today's entries of the history count from the start, the entries
// made since follow, and the next day starts again.
TEST(WindowLogDay, CountsShowTodaysRestoredAndNewEntriesAndStartAgainAtMidnight)
{
    FormFixture f;
    f.clock.at = kMorning;
    const QByteArray earlier =
        "0 2026-12-14T18:00:00.000Z\tArquivo processado -------> /envios/0_processado1.pdf\n"
        "1 2026-12-14T18:00:00.000Z\t--- Etiqueta -------------> /envios/0_processado1_etiqueta.pdf\n";
    const QString today = kMorning.addSecs(-3600).toUTC().toString(Qt::ISODateWithMs);
    f.state.write(PrintHistory::kFileName,
                  earlier +
                      QStringLiteral("2 %1\tArquivo processado -------> /envios/1_processado3.pdf\n"
                                     "3 %1\t--- Etiqueta -------------> /envios/1_processado3_etiqueta.pdf\n"
                                     "4 %1\t--- Danfe Simplificado  --> /envios/1_processado3_danfe.pdf\n")
                          .arg(today)
                          .toUtf8());
    PrintHistory history(f.log, f.state.filePath(PrintHistory::kFileName));
    history.restore();
    f.start().show();
    auto* counts = f.control<DayCountsLabel>("lblHoje");
    EXPECT_EQ(counts->text(),
              "Hoje: 1 etiqueta de envio, 1 DANFE, 0 documentos, 0 etiquetas de produto, 0 com erro");

    f.log.add("Arquivo processado -------> /almox/7_processado7.alm");
    f.log.add("--- Etiquetas ALMOXARIFADO> /almox/7.alm - Etiquetas impressas: 6");
    f.log.add("/envios/10_labels.pdf");
    f.log.appendText(f.log.count() - 1, " ERRO AO PROCESSAR");
    QCoreApplication::processEvents();
    EXPECT_EQ(counts->text(),
              "Hoje: 1 etiqueta de envio, 1 DANFE, 0 documentos, 6 etiquetas de produto, 1 com erro");

    f.clock.at = QDateTime(kMorning.date().addDays(1), QTime(0, 1));
    counts->refresh(); // as the minute's timer does
    EXPECT_EQ(counts->text(),
              "Hoje: 0 etiquetas de envio, 0 DANFEs, 0 documentos, 0 etiquetas de produto, 0 com erro");
}

namespace {

// Whether the band holds text: dark pixels on the list's light base.
bool hasText(const QImage& image, const QRect& band)
{
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

} // namespace

// The window as the seller sees it with a search typed: the list paints the matching entries
// alone, with their times and tick boxes, and nothing below them. The picture is kept beside the
// test program as searched-log.png.
TEST(WindowLogSearch, ScreenshotOfTheWindowWithASearchedLog)
{
    LogWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.f.form.get()));
    for (int order = 1; order <= 12; ++order) {
        w.f.log.add(
            QStringLiteral("Arquivo processado -------> /envios/200000%1_processado3.pdf").arg(order * 1111));
        w.f.log.add(QStringLiteral("--- Etiqueta -------------> /envios/200000%1_processado3_etiqueta.pdf")
                        .arg(order * 1111));
    }
    w.type("2000004444");
    ASSERT_EQ(w.shown().size(), 2);
    QCoreApplication::processEvents(); // the counts follow the log in the event loop's next turn
    EXPECT_EQ(w.f.control<QLabel>("lblHoje")->text(),
              "Hoje: 12 etiquetas de envio, 0 DANFEs, 0 documentos, 0 etiquetas de produto, 0 com erro");

    const QImage window = w.f.form->grab().toImage();
    EXPECT_TRUE(window.save(QCoreApplication::applicationDirPath() + "/searched-log.png"));
    const QRect viewport(w.list->viewport()->mapTo(w.f.form.get(), QPoint(0, 0)), w.list->viewport()->size());
    const QRect first = w.list->visualRect(w.list->model()->index(0, 0)).translated(viewport.topLeft());
    const QRect second = w.list->visualRect(w.list->model()->index(1, 0)).translated(viewport.topLeft());
    EXPECT_TRUE(hasText(window, first));
    EXPECT_TRUE(hasText(window, second));
    // The status bar lies over the log's foot: below the two rows, down to it, only the base.
    const int statusTop = w.f.control("stsBar")->y();
    EXPECT_FALSE(
        hasText(window, QRect(QPoint(viewport.left() + 1, second.bottom() + 2),
                              QPoint(viewport.right() - 1, std::min(viewport.bottom(), statusTop - 1)))));
    EXPECT_TRUE(hasText(window, w.search->geometry().adjusted(2, 2, -2, -2))) << "the typed number";
    EXPECT_TRUE(hasText(window, w.f.control("lblHoje")->geometry()));
}
