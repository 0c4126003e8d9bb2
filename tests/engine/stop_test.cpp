// The program told to end while a cycle runs: the file at hand is finished while its programs end
// in time, else put back as it was found where no print command of it began; later files stay as
// they are.
#include "documents/CouponStage.h"
#include "documents/LabelPdfStage.h"
#include "documents/PatternDocumentStage.h"
#include "labels/WarehouseLabelStage.h"
#include "support/GhostscriptName.h"
#include "support/LabelRig.h"
#include "support/Polling.h"
#include "support/WholeCycleRig.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <functional>
#include <memory>
#include <thread>

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

namespace {

const QString kProcessed = QStringLiteral("Arquivo processado -------> ");

// Requests the stop from another thread, as the window does, once a stand-in has been called
// with an argument containing `part` (the stand-in named `program`, where given: a crop's output
// names the half its print is given too); the program then running may go on for `grace`.
class StopWhenCalled
{
public:
    StopWhenCalled(DocumentRig& rig, const QString& part, std::chrono::milliseconds grace,
                   const QString& program = {})
        : m_thread([this, &rig, part, grace, program] {
              m_seen = waitFor(
                  [&] {
                      for (const QStringList& call : rig.calls()) {
                          if (!program.isEmpty() && call.first() != program)
                              continue;
                          for (const QString& argument : call.mid(1))
                              if (argument.contains(part))
                                  return true;
                      }
                      return false;
                  },
                  20000, 10);
              m_requestedAt = SteadyClock::now();
              rig.stop.request(m_requestedAt + grace);
          })
    {
    }
    ~StopWhenCalled() { join(); }

    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    bool seen() const { return m_seen; }
    SteadyClock::time_point requestedAt() const { return m_requestedAt; }

private:
    bool m_seen = false;
    SteadyClock::time_point m_requestedAt;
    std::thread m_thread;
};

bool anyCallNames(const QList<QStringList>& calls, const QString& part)
{
    for (const QStringList& call : calls)
        for (const QString& argument : call)
            if (argument.contains(part))
                return true;
    return false;
}

} // namespace

TEST(StopDuringCycle, GhostscriptHangingAtTheDeadlinePutsTheLabelPdfBackAndLeavesLaterFilesAlone)
{
    WholeCycleRig rig;
    QStringList texts;
    QObject::connect(&rig.progress, &CycleProgress::working, [&texts](const QString& t) { texts << t; });
    rig.source.write("a_labels.pdf", "%PDF a");
    rig.source.write("b_labels.pdf", "%PDF b");
    rig.source.write("boleto 1.pdf", "%PDF boleto");
    rig.source.write("9.cup", "cupom");
    rig.source.write("lote.alm", "ALM\r\nC1\r\nProduto\r\nSKU-1\r\nAzul\r\n");
    const QStringList before = rig.source.files();
    rig.fakes.hangOnCallWith(QStringLiteral("[/CropBox [27"), kGhostscript);
    rig.settle();

    StopWhenCalled stopper(rig, QStringLiteral("[/CropBox [27"), 300ms);
    rig.cycle.TimerTimer(rig.window);
    const SteadyClock::time_point returned = SteadyClock::now();
    stopper.join();

    ASSERT_TRUE(stopper.seen());
    // The hung crop got the time left, and no more than a moment past it.
    EXPECT_GE(returned - stopper.requestedAt(), 300ms);
    EXPECT_LT(returned - stopper.requestedAt(), 300ms + 3s);
    EXPECT_EQ(rig.source.files(), before);
    EXPECT_EQ(rig.source.read("a_labels.pdf"), "%PDF a");
    EXPECT_TRUE(rig.destination.files().isEmpty()) << "the PostScript file is deleted";
    EXPECT_TRUE(rig.entries().isEmpty());
    EXPECT_EQ(rig.programsCalled(), QStringList({kGhostscript, kGhostscript}))
        << "nothing printed or spooled";
    EXPECT_FALSE(anyCallNames(rig.calls(), QStringLiteral("b_labels")));
    EXPECT_TRUE(rig.printers.pages.isEmpty());
    EXPECT_EQ(texts, QStringList({"Imprimindo 1 de 2: a_labels.pdf"}));
}

TEST(StopDuringCycle, AStopWithTimeLeftLetsTheCurrentFileFinishWhole)
{
    WholeCycleRig rig;
    QStringList texts;
    QObject::connect(&rig.progress, &CycleProgress::working, [&](const QString& t) {
        texts << t;
        if (texts.size() == 1)
            rig.stop.request(SteadyClock::now() + 60s);
    });
    rig.source.write("a_labels.pdf", "%PDF a");
    rig.source.write("b_labels.pdf", "%PDF b");
    rig.source.write("boleto 1.pdf", "%PDF boleto");
    rig.settle();

    rig.cycle.TimerTimer(rig.window);

    const QString stem = rig.source.shownPath("a_processado17_");
    EXPECT_EQ(rig.source.files(),
              QStringList({"a_processado17.pdf", "a_processado17_danfe.pdf", "a_processado17_etiqueta.pdf",
                           "b_labels.pdf", "boleto 1.pdf"}));
    EXPECT_EQ(rig.entries(), QStringList({kProcessed + rig.source.shownPath("a_processado17.pdf"),
                                          "--- Etiqueta -------------> " + stem + "etiqueta.pdf",
                                          "--- Danfe Simplificado  --> " + stem + "danfe.pdf"}));
    EXPECT_EQ(rig.programsCalled(),
              QStringList({kGhostscript, kGhostscript, kGhostscript, "sumatra.exe", "sumatra.exe"}));
    EXPECT_EQ(texts, QStringList({"Imprimindo 1 de 2: a_labels.pdf"}));
}

// The stop ends a label PDF's program at once; a file of which nothing was printed is put back.
// Caught in a Ghostscript pass, nothing of the file was printed: it is put back as found. Caught
// once a print command began, the half may have printed: the file keeps its new name and stays
// open in the journal, and the next start sends only the halves never handed over, telling that
// one may have printed.
TEST(StopDuringCycle, LabelPdfCaughtAtEachOfItsProgramsIsPutBackUntilAPrintBegan)
{
    const struct
    {
        const char* name;
        QString rule;
        QString hangPart;
        QString program;
        QStringList printedNext; // by the next start, once the print began; none put back
    } cases[] = {
        {"PostScript pass", "Etiqueta + Danfe Simplificado", "ps2write", kGhostscript, {}},
        {"label crop", "Etiqueta + Danfe Simplificado", "[/CropBox [27", kGhostscript, {}},
        {"DANFE crop", "Etiqueta + Danfe Simplificado", "[/CropBox [290", kGhostscript, {}},
        {"label print",
         "Etiqueta + Danfe Simplificado",
         "a_processado17_etiqueta.pdf",
         "sumatra.exe",
         {"a_processado17_danfe.pdf"}},
        {"DANFE print, DANFE only",
         "Somente Danfe Simplificado",
         "a_processado17_danfe.pdf",
         "sumatra.exe",
         {}},
        {"DANFE print after the label's",
         "Etiqueta + Danfe Simplificado",
         "a_processado17_danfe.pdf",
         "sumatra.exe",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentRig rig;
        LabelPdfStage stage{rig.log, rig.random, rig.claims, rig.programs, rig.progress};
        rig.window.rule = c.rule;
        const QString a = rig.source.write("a_labels.pdf", "%PDF a");
        const QString b = rig.source.write("b_labels.pdf", "%PDF b");
        rig.fakes.hangOnCallWith(c.hangPart, c.program);

        // The very call the case means: the DANFE crop's output names the DANFE's print too.
        StopWhenCalled stopper(rig, c.hangPart, 0ms, c.program);
        const SteadyClock::time_point start = SteadyClock::now();
        EXPECT_EQ(stage.run({a, b}, rig.inputs()), Stage::End::Stopped);
        EXPECT_LT(SteadyClock::now() - start, 20s) << "the hung program was ended";
        stopper.join();

        EXPECT_TRUE(rig.destination.files().isEmpty());
        EXPECT_FALSE(anyCallNames(rig.calls(), QStringLiteral("b_labels")));
        EXPECT_TRUE(rig.entries().isEmpty()) << "the handling that finishes it writes them";
        const bool printBegan = c.program == QLatin1String("sumatra.exe");
        if (!printBegan) {
            EXPECT_EQ(rig.source.files(), QStringList({"a_labels.pdf", "b_labels.pdf"}));
            EXPECT_EQ(rig.source.read("a_labels.pdf"), "%PDF a");
            continue;
        }
        EXPECT_EQ(rig.source.files(), QStringList({"a_processado17.pdf", "b_labels.pdf"}));
        const int printsBefore = static_cast<int>(rig.calls().size());

        // The next start.
        rig.stop.withdraw();
        Journal journal(rig.state.filePath(Journal::kFileName));
        FileClaims claims(rig.random, journal);
        EXPECT_EQ(claims.interruptedCount(), 1);
        LabelPdfStage next{rig.log, rig.random, claims, rig.programs, rig.progress};
        EXPECT_EQ(next.run({}, rig.inputs()), Stage::End::Completed);
        QStringList printed;
        for (const QStringList& call : rig.calls().mid(printsBefore))
            if (call.first() == QLatin1String("sumatra.exe"))
                printed << QFileInfo(call.last()).fileName();
        EXPECT_EQ(printed, c.printedNext);
        EXPECT_EQ(rig.entries().value(0), kProcessed + rig.source.filePath("a_processado17.pdf") +
                                              " INTERROMPIDO: PODE TER SIDO IMPRESSO");
        EXPECT_EQ(QFileInfo(rig.state.filePath(Journal::kFileName)).size(), 0);
    }
}

// A session's end signals the program and its helpers together: a helper that dies of it is the
// program's end, not a failure of its file. The file is put back with no error entry, as at a
// stop, whichever of the two is seen first.
TEST(StopDuringCycle, AHelperKilledByTheSessionsEndIsAStopNotABrokenFile)
{
    for (const QString& part : {QStringLiteral("ps2write"), QStringLiteral("[/CropBox [290")}) {
        SCOPED_TRACE(part.toStdString());
        DocumentRig rig;
        LabelPdfStage stage{rig.log, rig.random, rig.claims, rig.programs, rig.progress};
        const QString a = rig.source.write("a_labels.pdf", "%PDF a");
        rig.fakes.killOnCallWith(part);

        StopWhenCalled stopper(rig, part, 60s, kGhostscript);
        EXPECT_EQ(stage.run({a}, rig.inputs()), Stage::End::Stopped);
        stopper.join();

        EXPECT_EQ(rig.source.files(), QStringList{"a_labels.pdf"});
        EXPECT_TRUE(rig.entries().isEmpty());
        EXPECT_TRUE(rig.destination.files().isEmpty());
    }
}

// A document or coupon whose print command the stop ended may have printed: it keeps its new
// name, so nothing sends it again by itself, and the next start tells so on its entry. The files
// not begun stay as they were found.
TEST(StopDuringCycle, DocumentOrCouponWhosePrintCommandWasEndedIsNeverSentAgain)
{
    using Make = std::function<std::unique_ptr<Stage>(DocumentRig&, FileClaims&)>;
    const struct
    {
        const char* name;
        Make make;
        QString first;
        QString second;
        QString program;
        QString newName;
    } cases[] = {
        {"A4 document",
         [](DocumentRig& r, FileClaims& claims) {
             return std::make_unique<PatternDocumentStage>(r.log, claims, r.programs,
                                                           PatternDocumentStage::a4Route(), r.progress);
         },
         "boleto a.pdf", "boleto b.pdf", "sumatra.exe", "boleto a.processado17.pdf"},
        {"shipping document",
         [](DocumentRig& r, FileClaims& claims) {
             return std::make_unique<PatternDocumentStage>(r.log, claims, r.programs,
                                                           PatternDocumentStage::shippingRoute(), r.progress);
         },
         "nf a.pdf", "nf b.pdf", "sumatra.exe", "nf a.processado17.pdf"},
        {"coupon",
         [](DocumentRig& r, FileClaims& claims) {
             return std::make_unique<CouponStage>(r.log, claims, r.programs, r.window, r.progress);
         },
         "cupom a.cup", "cupom b.cup", "spool.exe", "cupom a_processado17.cup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentRig rig;
        const std::unique_ptr<Stage> stage = c.make(rig, rig.claims);
        const QString first = rig.source.write(c.first, "primeiro");
        const QString second = rig.source.write(c.second, "segundo");
        const QString hang = QFileInfo(c.first).completeBaseName();
        rig.fakes.hangOnCallWith(hang, c.program);

        StopWhenCalled stopper(rig, hang, 0ms, c.program);
        EXPECT_EQ(stage->run({first, second}, rig.inputs()), Stage::End::Stopped);
        stopper.join();

        EXPECT_EQ(rig.source.files(), QStringList({c.newName, c.second}));
        EXPECT_EQ(rig.source.read(c.newName), "primeiro");
        EXPECT_TRUE(rig.entries().isEmpty());
        EXPECT_EQ(rig.calls().size(), 1);

        // The next start: nothing sent again, the entry says it may have printed.
        rig.stop.withdraw();
        Journal journal(rig.state.filePath(Journal::kFileName));
        FileClaims claims(rig.random, journal);
        const std::unique_ptr<Stage> next = c.make(rig, claims);
        EXPECT_EQ(next->run({}, rig.inputs()), Stage::End::Completed);
        EXPECT_EQ(rig.calls().size(), 1);
        EXPECT_EQ(rig.entries().value(0),
                  kProcessed + rig.source.filePath(c.newName) + " INTERROMPIDO: PODE TER SIDO IMPRESSO");
        EXPECT_TRUE(rig.source.exists(c.newName)) << "a coupon that may not have been taken stays";
    }
}

// Label files run no program: the one begun is printed through, the next is left for later.
TEST(StopDuringCycle, LabelFileBegunIsPrintedThroughAndTheNextLeftAlone)
{
    LabelRig rig;
    WarehouseLabelStage alm{
        rig.log, rig.claims, rig.printers, rig.window, rig.header, WarehouseLabelStage::alm(), rig.progress};
    QObject::connect(&rig.progress, &CycleProgress::working,
                     [&rig](const QString&) { rig.stop.request(SteadyClock::now()); });
    const QByteArray label = "ALM\r\nC1\r\nProduto\r\nSKU-1\r\nAzul\r\n";
    const QString a = rig.tree.write("a.alm", label);
    const QString b = rig.tree.write("b.alm", label);

    EXPECT_EQ(alm.run({a, b}, rig.window.inputs()), Stage::End::Stopped);

    EXPECT_EQ(rig.tree.files(), QStringList({"a_processado17.alm", "b.alm"}));
    EXPECT_EQ(rig.printers.pages.size(), 1);
    EXPECT_EQ(rig.logTexts().size(), 2);
}
