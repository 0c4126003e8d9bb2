// The program told to end while a cycle runs: the file at hand is finished while its programs end
// in time, else put back as it was found where nothing of it was printed; later files stay as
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
TEST(StopDuringCycle, LabelPdfCaughtAtEachOfItsProgramsIsPutBackUnlessAHalfWasPrinted)
{
    const struct
    {
        const char* name;
        QString rule;
        QString hangPart;
        QString program;
        bool labelPrinted; // then the file stays handled, its missing half said on its entry
    } cases[] = {
        {"PostScript pass", "Etiqueta + Danfe Simplificado", "ps2write", kGhostscript, false},
        {"label crop", "Etiqueta + Danfe Simplificado", "[/CropBox [27", kGhostscript, false},
        {"DANFE crop", "Etiqueta + Danfe Simplificado", "[/CropBox [290", kGhostscript, false},
        {"label print", "Etiqueta + Danfe Simplificado", "a_processado17_etiqueta.pdf", "sumatra.exe", false},
        {"DANFE print, DANFE only", "Somente Danfe Simplificado", "a_processado17_danfe.pdf", "sumatra.exe",
         false},
        {"DANFE print after the label's", "Etiqueta + Danfe Simplificado", "a_processado17_danfe.pdf",
         "sumatra.exe", true},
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
        if (c.labelPrinted) {
            const QString stem = rig.source.filePath("a_processado17_");
            EXPECT_EQ(rig.source.files(), QStringList({"a_processado17.pdf", "a_processado17_danfe.pdf",
                                                       "a_processado17_etiqueta.pdf", "b_labels.pdf"}));
            EXPECT_EQ(rig.entries(), QStringList({kProcessed + rig.source.filePath("a_processado17.pdf") +
                                                      " ERRO AO IMPRIMIR DANFE",
                                                  "--- Etiqueta -------------> " + stem + "etiqueta.pdf",
                                                  "--- Danfe Simplificado  --> " + stem + "danfe.pdf"}));
        } else {
            EXPECT_EQ(rig.source.files(), QStringList({"a_labels.pdf", "b_labels.pdf"}));
            EXPECT_EQ(rig.source.read("a_labels.pdf"), "%PDF a");
            EXPECT_TRUE(rig.entries().isEmpty());
        }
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

// A document or coupon whose print command the stop ended may not have printed: found anew by
// the next start, neither renamed nor remembered as printed.
TEST(StopDuringCycle, DocumentOrCouponWhosePrintCommandWasEndedKeepsItsName)
{
    using Make = std::function<std::unique_ptr<Stage>(DocumentRig&)>;
    const struct
    {
        const char* name;
        Make make;
        QString first;
        QString second;
        QString program;
    } cases[] = {
        {"A4 document",
         [](DocumentRig& r) {
             return std::make_unique<PatternDocumentStage>(r.log, r.claims, r.programs,
                                                           PatternDocumentStage::a4Route(), r.progress);
         },
         "boleto a.pdf", "boleto b.pdf", "sumatra.exe"},
        {"shipping document",
         [](DocumentRig& r) {
             return std::make_unique<PatternDocumentStage>(r.log, r.claims, r.programs,
                                                           PatternDocumentStage::shippingRoute(), r.progress);
         },
         "nf a.pdf", "nf b.pdf", "sumatra.exe"},
        {"coupon",
         [](DocumentRig& r) {
             return std::make_unique<CouponStage>(r.log, r.claims, r.programs, r.window, r.progress);
         },
         "cupom a.cup", "cupom b.cup", "spool.exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentRig rig;
        const std::unique_ptr<Stage> stage = c.make(rig);
        const QString first = rig.source.write(c.first, "primeiro");
        const QString second = rig.source.write(c.second, "segundo");
        const QString hang = QFileInfo(c.first).completeBaseName();
        rig.fakes.hangOnCallWith(hang, c.program);

        StopWhenCalled stopper(rig, hang, 0ms, c.program);
        EXPECT_EQ(stage->run({first, second}, rig.inputs()), Stage::End::Stopped);
        stopper.join();

        EXPECT_EQ(rig.source.files(), QStringList({c.first, c.second}));
        EXPECT_EQ(rig.source.read(c.first), "primeiro");
        EXPECT_TRUE(rig.entries().isEmpty());
        EXPECT_EQ(rig.calls().size(), 1);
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
