/*
 * Drives ProcessingCycle through single timer ticks and checks which stages ran, which files they
 * got, and which status text or exception came out. CycleBench wires the cycle to scripted stages,
 * a fake window and clock, and two temporary folders. The stages write into one shared
 * StageRecorder, so its order is the order of execution. Searches run on real folders through
 * FailingFinder, which logs the masks and can report a failure for one of them. Tests that expect
 * files in a stage's list call settle() before the tick they check; the others tick without it.
 */
#include "cycle/ProcessingCycle.h"
#include "cycle/TreeSearch.h"
#include "support/Doubles.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <functional>

namespace {

// Records the list each stage received, in the order the stages ran.
struct StageRecorder
{
    QStringList order;
    // Keyed by stage name: a stage that runs again replaces its list here but adds another entry
    // to order.
    QMap<QString, QStringList> lists;
};

// Records its run before it returns its result, so a stage set to fail still shows up in order.
// The flag is read at each run, which lets a test set it after the cycle has been built.
class ScriptedStage : public Stage
{
public:
    ScriptedStage(QString name, StageRecorder& recorder) : m_name(std::move(name)), m_recorder(recorder) {}
    bool fails = false;

    End run(const QStringList& paths, const CycleInputs&) override
    {
        m_recorder.order << m_name;
        m_recorder.lists[m_name] = paths;
        return fails ? End::Failed : End::Completed;
    }

private:
    QString m_name;
    // The bench empties the recorder by assigning to it, never by replacing the object, so this
    // reference stays valid.
    StageRecorder& m_recorder;
};

// The real search, failing for one mask on request after it found what it could.
class FailingFinder : public FileFinder
{
public:
    // Compared whole and case-sensitively, so it must be the mask as the cycle asks for it:
    // "*boleto*.pdf", not the "*boleto*" that stands in the settings.
    QString failingMask;
    QStringList masks;

    // Asks the real search for one mask at a time and joins the results in mask order. The failing
    // mask's files are added before the failure is set and later masks are skipped, so the caller
    // gets a partial list together with an error text. Only the found files are taken from the
    // real search.
    SearchResult find(const QString& folder, const QStringList& searched) override
    {
        SearchResult result;
        for (const QString& mask : searched) {
            masks << mask;
            result.found += m_search.find(folder, {mask}).found;
            if (mask == failingMask) {
                result.failure = "falha na busca";
                break;
            }
        }
        return result;
    }

private:
    TreeSearch m_search;
};

// Members are built in the order they are declared: recorder has to come before the stages that
// refer to it, and cycle after everything it is given.
struct CycleBench
{
    TempTree source;
    TempTree destination;
    Settings settings;
    FakeCycleWindow window;
    FailingFinder finder;
    StageRecorder recorder;
    ScriptedStage labelPdf{"labelPdf", recorder}, fullProduto{"fullProduto", recorder},
        fullProducto{"fullProducto", recorder}, alm{"alm", recorder}, sgc{"sgc", recorder}, a4{"a4", recorder},
        coupons{"coupons", recorder}, shipping{"shipping", recorder};
    FakeClock clock;
    ProcessingCycle cycle{settings, window, finder, clock,
                          CycleStages{labelPdf, fullProduto, fullProducto, alm, sgc, a4, coupons, shipping}};

    CycleBench()
    {
        window.selectTwoPrinters();
        // Gives the full group another printer than the shipping group, so that a mix-up of the
        // two captured names would show: "Escritorio" against "Envios".
        window.groups[1].selected = 1;
        // The folders are set both on the window and in the settings because the checks look at
        // both: an empty window field and a settings folder that is not there give different
        // messages.
        window.origem = settings.ORIGEM = source.path();
        window.destino = settings.DESTINO = destination.path();
        // One pattern for the A4 stage and one for the shipping stage. The counts say how many
        // slots are in use, and a count of 0 keeps the stage from running.
        settings.EXTENSOES[0] = "*boleto*";
        settings.EXTENSOES_COUNT = 1;
        settings.EXTENSOES2[0] = "*envio*";
        settings.EXTENSOES2_COUNT = 1;
    }

    // A first cycle sees the files as just written; one 11 s later finds them complete, empty
    // ones included. What the first recorded is dropped.
    void settle()
    {
        cycle.TimerTimer(window);
        clock.advance(std::chrono::seconds(11));
        recorder = {};
        finder.masks.clear();
    }

    // Paths relative to the source folder, as each stage received them.
    QStringList received(const QString& stage)
    {
        QStringList relative;
        // A stage that never ran gives an empty list, just like one that got no files; only
        // recorder.order tells them apart.
        for (const QString& path : recorder.lists.value(stage))
            relative << QDir(source.path()).relativeFilePath(QDir::fromNativeSeparators(path));
        return relative;
    }
};

// The full running order. Tests cut it with mid(0, n): mid(0, 6) ends with "a4", mid(0, 7) with
// "coupons".
const QStringList kAllStages{"labelPdf", "fullProduto", "fullProducto", "alm", "sgc", "a4", "coupons", "shipping"};

} // namespace

struct CheckCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::function<void(CycleBench&)> setup;
    QString status;
};

class CycleChecks : public ::testing::TestWithParam<CheckCase>
{
};

// Comparing with a one-item list also proves that checking stops at the first failure: NoPrinters
// clears every group, yet a single message is set. The empty mask list shows that the checks come
// before any search.
TEST_P(CycleChecks, FirstFailedCheckSetsItsStatusAndDoesNothingElse)
{
    CycleBench b;
    GetParam().setup(b);
    b.cycle.TimerTimer(b.window);
    EXPECT_EQ(b.window.statusTexts, QStringList{GetParam().status});
    EXPECT_TRUE(b.recorder.order.isEmpty());
    EXPECT_TRUE(b.finder.masks.isEmpty());
}

// The last three cases change only the settings and leave the window's text alone, so it is the
// settings' folder that must exist. A plain file in its place counts as not found.
INSTANTIATE_TEST_SUITE_P(
    Checks, CycleChecks,
    ::testing::Values(
        CheckCase{"NoPrinters",
                  [](CycleBench& b) {
                      for (auto& g : b.window.groups)
                          g = {};
                  },
                  "É preciso selecionar uma impressora para imprimir."},
        CheckCase{"NoShippingPrinterSelected", [](CycleBench& b) { b.window.groups[0].selected = -1; },
                  "É preciso selecionar uma impressora para imprimir."},
        CheckCase{"NoFullPrinterSelected", [](CycleBench& b) { b.window.groups[1].selected = -1; },
                  "É preciso selecionar uma impressora para imprimir etiquetas do full."},
        CheckCase{"NoA4PrinterSelected", [](CycleBench& b) { b.window.groups[2].selected = -1; },
                  "É preciso selecionar uma impressora para imprimir documentos em papel A4."},
        CheckCase{"EmptySource", [](CycleBench& b) { b.window.origem.clear(); }, "Diretório de origem é inválido !"},
        CheckCase{"EmptyDestination", [](CycleBench& b) { b.window.destino.clear(); },
                  "Diretório de destino é inválido !"},
        CheckCase{"MissingSource", [](CycleBench& b) { b.settings.ORIGEM = b.source.filePath("sumiu"); },
                  "Diretório de origem não foi localizado !"},
        CheckCase{"SourceIsAFile", [](CycleBench& b) { b.settings.ORIGEM = b.source.write("arquivo.txt"); },
                  "Diretório de origem não foi localizado !"},
        CheckCase{"MissingDestination",
                  [](CycleBench& b) { b.settings.DESTINO = b.destination.filePath("sumiu"); },
                  "Diretório de destino não foi localizado !"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each printer name is stored as soon as its own check passes, so a cycle that a later check ends
// has already changed the settings.
TEST(CycleCapture, PrinterNamesAreCapturedAsTheChecksPass)
{
    CycleBench b;
    b.window.groups[2].selected = -1;
    b.cycle.TimerTimer(b.window);
    EXPECT_EQ(b.settings.PRN, "Envios");
    EXPECT_EQ(b.settings.PRNFULL, "Escritorio"); // captured before check 4 failed
    EXPECT_TRUE(b.settings.PRNA4.isEmpty());

    b.window.groups[2].selected = 1;
    b.cycle.TimerTimer(b.window);
    EXPECT_EQ(b.settings.PRNA4, "Escritorio");
    // A passing cycle leaves the earlier message on screen.
    EXPECT_EQ(b.window.statusTexts.size(), 1);
}

TEST(CycleSearch, EachStageGetsItsFilesInSearchOrder)
{
    CycleBench b;
    b.source.write("b_labels.pdf");
    b.source.write("sub/a_LABELS.PDF");
    b.source.write("Z_labels.pdf");
    b.source.write("loja_produtos.txt");
    b.source.write("Loja_Productos.TXT");
    b.source.write("sub/A.alm");
    b.source.write("b.ALM");
    b.source.write("x.sgc");
    b.source.write("Boleto-2.pdf");
    b.source.write("sub/boleto1.pdf");
    b.source.write("c.cup");
    b.source.write("sub/B.cup");
    b.source.write("envio.pdf");
    b.source.write("sub/dir.alm/nada.txt"); // a folder is never a match
    b.settle();
    b.cycle.TimerTimer(b.window);

    EXPECT_EQ(b.recorder.order, kAllStages);
    QStringList labels = b.received("labelPdf");
    // The two files directly in the source folder may come in either order, so only the count and
    // the last item are fixed. The assertion also keeps last() from being called on an empty list.
    ASSERT_EQ(labels.size(), 3);
    EXPECT_EQ(labels.last(), "sub/a_LABELS.PDF"); // a folder's own files come first; not sorted
    // Neither mask catches the other's file: "productos" has a "c" before the "t", so it does not
    // contain "produto".
    EXPECT_EQ(b.received("fullProduto"), QStringList{"loja_produtos.txt"});
    EXPECT_EQ(b.received("fullProducto"), QStringList{"Loja_Productos.TXT"});
    EXPECT_EQ(b.received("alm"), QStringList({"b.ALM", "sub/A.alm"}));
    EXPECT_EQ(b.received("sgc"), QStringList{"x.sgc"});
    EXPECT_EQ(b.received("a4"), QStringList({"Boleto-2.pdf", "sub/boleto1.pdf"}));
    EXPECT_EQ(b.received("coupons"), QStringList({"c.cup", "sub/B.cup"}));
    EXPECT_EQ(b.received("shipping"), QStringList{"envio.pdf"});
}

TEST(CycleSearch, PatternsAppendTheirMatchesAndAreSortedIgnoringCase)
{
    CycleBench b;
    b.settings.EXTENSOES = {};
    b.settings.EXTENSOES[0] = "*nota*";
    b.settings.EXTENSOES[1] = "nf-?;*recibo*";
    b.settings.EXTENSOES[2] = "*fatura*.pdf";
    b.settings.EXTENSOES_COUNT = 3;
    b.source.write("b_nota_recibo.pdf");
    b.source.write("A_NOTA.pdf");
    b.source.write("nf-1.pdf"); // every part of a pattern gets ".pdf": "nf-?" means "nf-?.pdf"
    b.source.write("nf-1");      // so a file that is no PDF never reaches the PDF printers
    b.source.write("fatura.pdf");
    b.source.write("fatura.pdf.pdf");
    b.settle();
    b.cycle.TimerTimer(b.window);
    // b_nota_recibo.pdf matches both "*nota*" and "*recibo*" and is listed twice, as duplicates
    // are kept. "*fatura*.pdf" gets a second ".pdf", so it finds fatura.pdf.pdf but not
    // fatura.pdf.
    EXPECT_EQ(b.received("a4"),
              QStringList({"A_NOTA.pdf", "b_nota_recibo.pdf", "b_nota_recibo.pdf", "fatura.pdf.pdf", "nf-1.pdf"}));
}

TEST(CycleBlocks, SwitchesDecideWhichStagesRun)
{
    {
        CycleBench b;
        // This choice skips the label search, while the labelPdf stage still runs with an empty
        // list. Without settle() an empty list alone would prove little, so the mask check shows
        // that the search was not made.
        b.window.ghost = "sem recortes";
        b.source.write("x_labels.pdf");
        b.window.full = false;
        b.cycle.TimerTimer(b.window);
        EXPECT_EQ(b.recorder.order, QStringList({"labelPdf", "alm", "sgc", "a4", "coupons", "shipping"}));
        EXPECT_TRUE(b.recorder.lists["labelPdf"].isEmpty());
        EXPECT_FALSE(b.finder.masks.contains("*_labels.pdf"));
    }
    {
        CycleBench b;
        // Without A4 patterns the cycle ends after sgc: coupons and shipping do not run either,
        // although they have masks of their own.
        b.settings.EXTENSOES_COUNT = 0;
        b.cycle.TimerTimer(b.window);
        EXPECT_EQ(b.recorder.order, kAllStages.mid(0, 5));
    }
    {
        CycleBench b;
        b.settings.EXTENSOES2_COUNT = 0;
        b.cycle.TimerTimer(b.window);
        EXPECT_EQ(b.recorder.order, kAllStages.mid(0, 7));
    }
}

struct ReachCase
{
    const char* failing;
    QStringList ran;
};

class CycleErrorReach : public ::testing::TestWithParam<ReachCase>
{
};

// A failed labelPdf skips the rest of its group and the cycle goes on at sgc. Failures of
// fullProduto, fullProducto and alm stop nothing, while from sgc on a failure ends all that
// follows. The failure is a returned value, so nothing is thrown.
TEST_P(CycleErrorReach, AStageErrorEndsItsShareOfTheCycle)
{
    CycleBench b;
    // The table can only hold names, as the stages belong to a bench made inside the test. A
    // misspelt name makes at() throw.
    std::map<QString, ScriptedStage*> stages{{"labelPdf", &b.labelPdf}, {"fullProduto", &b.fullProduto},
                                             {"fullProducto", &b.fullProducto}, {"alm", &b.alm},
                                             {"sgc", &b.sgc}, {"a4", &b.a4},
                                             {"coupons", &b.coupons}, {"shipping", &b.shipping}};
    stages.at(GetParam().failing)->fails = true;
    EXPECT_NO_THROW(b.cycle.TimerTimer(b.window));
    EXPECT_EQ(b.recorder.order, GetParam().ran);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CycleErrorReach,
    ::testing::Values(ReachCase{"labelPdf", {"labelPdf", "sgc", "a4", "coupons", "shipping"}},
                      ReachCase{"fullProduto", kAllStages}, ReachCase{"fullProducto", kAllStages},
                      ReachCase{"alm", kAllStages}, ReachCase{"sgc", {"labelPdf", "fullProduto", "fullProducto", "alm", "sgc"}},
                      ReachCase{"a4", kAllStages.mid(0, 6)}, ReachCase{"coupons", kAllStages.mid(0, 7)},
                      ReachCase{"shipping", kAllStages}),
    [](const auto& info) { return std::string(info.param.failing); });

struct SearchFailureCase
{
    const char* name;
    QString mask;
    QStringList ran;
};

class CycleSearchFailure : public ::testing::TestWithParam<SearchFailureCase>
{
};

// A failed search surfaces as SearchError, but not at once. After a failed "*produto*.txt" search
// fullProduto still runs before the throw, and after a failed A4 search all eight stages do. A
// failed alm, sgc or coupon search keeps its own stage from running.
TEST_P(CycleSearchFailure, PairedStagesStillRunThenTheErrorEndsTheCycle)
{
    CycleBench b;
    b.finder.failingMask = GetParam().mask;
    EXPECT_THROW(b.cycle.TimerTimer(b.window), SearchError);
    EXPECT_EQ(b.recorder.order, GetParam().ran);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CycleSearchFailure,
    ::testing::Values(
        SearchFailureCase{"LabelFiles", "*_labels.pdf", {"labelPdf", "fullProduto", "fullProducto", "alm"}},
        SearchFailureCase{"Produto", "*produto*.txt", {"labelPdf", "fullProduto"}},
        SearchFailureCase{"Producto", "*producto*.txt", {"labelPdf", "fullProduto", "fullProducto"}},
        SearchFailureCase{"Alm", "*.alm", {"labelPdf", "fullProduto", "fullProducto"}},
        SearchFailureCase{"Sgc", "*.sgc", {"labelPdf", "fullProduto", "fullProducto", "alm"}},
        SearchFailureCase{"A4", "*boleto*.pdf", kAllStages},
        SearchFailureCase{"Coupons", "*.cup", kAllStages.mid(0, 6)},
        SearchFailureCase{"Shipping", "*envio*.pdf", kAllStages}),
    [](const auto& info) { return std::string(info.param.name); });

// With the search failure alone all eight stages run before the throw. Here the failed a4 stage
// cuts off coupons and shipping, and the pending search error must still be thrown rather than
// lost.
TEST(CycleSearchFailure, AnA4SearchFailureStillEndsTheCycleWhenTheA4StageFails)
{
    CycleBench b;
    b.finder.failingMask = "*boleto*.pdf";
    b.a4.fails = true;
    EXPECT_THROW(b.cycle.TimerTimer(b.window), SearchError);
    EXPECT_EQ(b.recorder.order, kAllStages.mid(0, 6));
}
