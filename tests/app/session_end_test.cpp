// Windows asks whether the session may end, and another program may still cancel the end: the
// program finishes the file at hand, takes no other, and works on when the end was cancelled.
#include "FormFixture.h"
#include "app/SessionEnd.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// A4 documents matching "*boleto*", printed through the SumatraPDF stand-in.
void startWithDocuments(FormFixture& f)
{
    f.fakes.install(QStringLiteral("sumatra.exe"));
    f.folder.write("taluvoprint.cfg", (QStringList{QStringLiteral("sem recortes"), "Somente Etiqueta",
                                                   "Envios", "Envios", "Envios", f.folder.mkdir("origem"),
                                                   f.folder.mkdir("destino"), "1", "*boleto*"}
                                           .join("\r\n") +
                                       "\r\n")
                                          .toUtf8());
    f.programs.setStopRequest(&f.stop);
    f.start();
    f.timer()->stop();
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
}

} // namespace

TEST(SessionEnd, TheFileAtHandIsFinishedNoOtherIsTakenAndACancelledEndWorksOn)
{
    FormFixture f;
    startWithDocuments(f);
    f.fakes.setSleepMs(1500);
    f.folder.write("origem/boleto1.pdf", "%PDF-1.4");
    f.folder.write("origem/boleto2.pdf", "%PDF-1.4");
    f.firstLook();
    SessionEnd sessionEnd(*f.form, f.stop, std::chrono::seconds(8));

    f.form->TimerTimer();
    ASSERT_TRUE(waitUntil([&] { return !f.fakes.calls().isEmpty(); }, 10000)) << "no document was printed";
    QElapsedTimer answered;
    answered.start();
    sessionEnd.query();
    EXPECT_GE(answered.elapsed(), 500) << "the answer did not wait for the file at hand";
    EXPECT_FALSE(f.form->cycleRunning());
    EXPECT_EQ(f.fakes.calls().size(), 1);
    EXPECT_EQ(f.folder.files().filter("boleto").size(), 2);
    EXPECT_TRUE(f.folder.exists("origem/boleto2.pdf")) << "a new file was taken";
    EXPECT_FALSE(f.tick(1000)) << "a cycle started while the session may end";

    f.fakes.setSleepMs(0);
    sessionEnd.cancelled();
    EXPECT_TRUE(waitUntil([&] { return f.fakes.calls().size() == 2 && !f.form->cycleRunning(); }, 10000))
        << "no cycle after the cancelled end";
    EXPECT_FALSE(f.folder.exists("origem/boleto2.pdf"));
    EXPECT_FALSE(f.stop.requested());
}

// A print command still running at the deadline is ended, and may have printed: the document
// keeps its new name, and once the end is cancelled it is told as "may have printed", never sent
// again.
TEST(SessionEnd, ADocumentWhosePrintBeganIsNeverSentAgainAfterACancelledEnd)
{
    FormFixture f;
    startWithDocuments(f);
    f.fakes.setSleepMs(20000);
    f.folder.write("origem/boleto1.pdf", "%PDF-1.4");
    f.firstLook();
    SessionEnd sessionEnd(*f.form, f.stop, std::chrono::milliseconds(500));

    f.form->TimerTimer();
    ASSERT_TRUE(waitUntil([&] { return !f.fakes.calls().isEmpty(); }, 10000)) << "no document was printed";
    QElapsedTimer answered;
    answered.start();
    sessionEnd.query();
    EXPECT_LT(answered.elapsed(), 5000);
    EXPECT_FALSE(f.form->cycleRunning());
    EXPECT_TRUE(f.folder.exists("origem/boleto1.processado17.pdf"))
        << f.folder.files().join(", ").toStdString();
    for (int row = 0; row < f.log.count(); ++row)
        EXPECT_FALSE(f.log.text(row).contains(" ERRO")) << f.log.text(row).toStdString();

    f.fakes.setSleepMs(0);
    sessionEnd.cancelled();
    const QString told = "boleto1.processado17.pdf INTERROMPIDO: PODE TER SIDO IMPRESSO";
    EXPECT_TRUE(waitUntil(
        [&] {
            for (int row = 0; row < f.log.count(); ++row)
                if (f.log.text(row).endsWith(told))
                    return !f.form->cycleRunning();
            return false;
        },
        10000))
        << "not told after the cancelled end";
    EXPECT_EQ(f.fakes.calls().size(), 1);
}

// A cycle held past the cancel (a label file is printed through to its end, here to a slow
// driver) goes on without the stop once the end is cancelled: the document after it prints, and
// so do the cycles after it.
TEST(SessionEnd, ACycleHeldPastTheCancelLeavesNoStopBehind)
{
    FormFixture f;
    startWithDocuments(f);
    f.printers.endTakes = std::chrono::milliseconds(3000);
    f.folder.write("origem/lote.alm", "ALM\r\nC1\r\nProduto\r\nSKU-1\r\nAzul\r\n");
    f.folder.write("origem/boleto1.pdf", "%PDF-1.4");
    f.firstLook();
    SessionEnd sessionEnd(*f.form, f.stop, std::chrono::milliseconds(200));

    f.form->TimerTimer();
    ASSERT_TRUE(waitUntil([&] { return f.printers.begun > 0; }, 10000)) << "no label was printed";
    sessionEnd.query();
    EXPECT_TRUE(f.form->cycleRunning()) << "the label file was not held past the end's answer";
    sessionEnd.cancelled();

    EXPECT_TRUE(waitUntil([&] { return f.fakes.calls().size() == 1 && !f.form->cycleRunning(); }, 15000))
        << "the document after the held cycle's label file was not printed";
    EXPECT_FALSE(f.stop.requested());
    f.printers.endTakes = {};
    f.folder.write("origem/boleto2.pdf", "%PDF-1.4");
    f.firstLook();
    f.form->TimerTimer();
    EXPECT_TRUE(waitUntil([&] { return f.fakes.calls().size() == 2 && !f.form->cycleRunning(); }, 15000))
        << "no cycle prints after the cancelled end";
}
