#include "FormFixture.h"
#include "app/NoticeTrigger.h"
#include "cycle/SharedWalk.h"
#include "platform/FolderTimeTrust.h"
#include "support/GhostscriptName.h"
#include "support/HangingMount.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>

#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <vector>

namespace {

// A file search that always fails, counting how often it was asked.
class FailingSearch : public FileFinder
{
public:
    int calls = 0;
    std::function<void()> whileSearching; // run in each search, on the engine's thread
    SearchResult find(const QString&, const QStringList&) override
    {
        ++calls;
        if (whileSearching)
            whileSearching();
        return {{}, "falha na busca da pasta de origem"};
    }
};

// Runs the window's events until `done` holds; its last answer at the time-out. (Not a nested
// event loop, such as QSignalSpy::wait's: under Wine one ended at once after earlier tests.)
bool runUntil(const std::function<bool()>& done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
}

// The window's own timer, due every 10 ms from its making, tells how long the event loop went
// without running.
class StallProbe
{
public:
    StallProbe()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_clock.elapsed() - m_last);
            m_last = m_clock.elapsed();
        });
        m_clock.start();
        m_timer.start();
    }
    qint64 elapsedMs() const { return m_clock.elapsed(); }
    qint64 longestStallMs() const { return m_longest; }

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Settings whose checks pass, so that a cycle gets to its searches.
void startReady(FormFixture& f)
{
    f.folder.write("taluvoprint.cfg",
                   (QStringList{kGhostscript, "Somente Etiqueta", "Envios", "Envios", "Envios",
                                f.folder.mkdir("origem"), f.folder.mkdir("destino"), "1"}
                        .join("\r\n") +
                    "\r\n")
                       .toUtf8());
    f.start();
}

} // namespace

TEST(WindowCycle, TheTimerRunsTheCycleOnTheWindowsControls)
{
    FormFixture f;
    TForm1& form = f.start();
    EXPECT_EQ(f.timer()->interval(), 3000);
    EXPECT_TRUE(f.timer()->isActive());

    // Real ticks, without waiting three seconds; the cycle runs on its own thread, which a busy
    // machine may hold back for a while.
    f.timer()->setInterval(5);
    const QString invalid = "Diretório de origem é inválido !";
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.statusText() == invalid; }, 10000))
        << form.statusText().toStdString();

    QTest::keyClicks(f.control<QLineEdit>("txtOrigem"), "/nao/existe");
    QTest::keyClicks(f.control<QLineEdit>("txtDestino"), "/tambem/nao");
    const QString notFound = "Diretório de origem não foi localizado !";
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.statusText() == notFound; }, 10000))
        << form.statusText().toStdString();
}

// The label stages bring the window up while they draw and send it away after each file; with
// no tray to come back from, it stays up.
TEST(WindowCycle, ALabelFileSendsTheWindowToTheTrayOnlyWhereThereIsOne)
{
    for (const bool tray : {true, false}) {
        SCOPED_TRACE(tray ? "tray" : "no tray");
        FormFixture f;
        f.trayAvailable = tray;
        startReady(f);
        f.form->MenuItem1Click();
        f.folder.write("origem/55.alm");
        f.firstLook();

        ASSERT_TRUE(f.tick());

        EXPECT_TRUE(f.folder.exists("origem/55_processado17.alm"));
        EXPECT_EQ(f.form->isVisible(), !tray);
    }
}

TEST(WindowCycle, AnErrorEscapingTheCycleShowsTheErrorBoxAndTheNextCycleRuns)
{
    FormFixture f;
    FailingSearch search;
    f.finder = &search;
    startReady(f);

    ASSERT_TRUE(f.tick());
    EXPECT_EQ(f.dialogs.errors, QStringList({"falha na busca da pasta de origem"}));
    const int searchesPerCycle = search.calls;
    ASSERT_GT(searchesPerCycle, 0);
    ASSERT_TRUE(f.tick());
    EXPECT_EQ(f.dialogs.errors.size(), 2);
    EXPECT_EQ(search.calls, 2 * searchesPerCycle);
}

// The program's end begun while a cycle runs (a signal requests the stop at once): what the cycle
// ends with is shown nowhere. An error box would keep the program alive past its end, and a
// notice or a status text would tell of work the next start takes anew.
TEST(WindowCycle, ACycleEndingAfterTheProgramsEndBeganShowsNothing)
{
    FormFixture f;
    FailingSearch search;
    f.finder = &search;
    startReady(f);
    const QString statusBefore = f.form->statusText();
    const QString summaryBefore = f.notifier.summary;
    search.whileSearching = [&f] { f.stop.request(StopRequest::Clock::now() + std::chrono::seconds(60)); };

    ASSERT_TRUE(f.tick());

    EXPECT_TRUE(f.dialogs.errors.isEmpty());
    EXPECT_TRUE(f.notifier.notifications.isEmpty());
    EXPECT_EQ(f.notifier.summary, summaryBefore);
    EXPECT_EQ(f.form->statusText(), statusBefore);
}

// The box waits for the user: what the cycle ended with is told, and the status it showed while
// working is put back, before the box opens.
TEST(WindowCycle, AFailedCyclesErrorBoxOpensAfterItsReportAndStatus)
{
    FormFixture f;
    FailingSearch search;
    f.finder = &search;
    startReady(f);
    const QString statusBefore = f.form->statusText();
    search.whileSearching = [&f] {
        emit f.progress.working(QStringLiteral("Imprimindo 1 de 1: 123_labels.pdf"));
    };
    QString statusInBox;
    QString summaryInBox;
    f.dialogs.duringError = [&] {
        statusInBox = f.form->statusText();
        summaryInBox = f.notifier.summary;
    };

    ASSERT_TRUE(f.tick());

    ASSERT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_EQ(statusInBox, statusBefore);
    EXPECT_EQ(summaryInBox, "Taluvo Print\nNenhum arquivo processado ainda");
}

TEST(WindowCycle, NoCycleStartsWhileTheErrorBoxOfAnotherIsOpen)
{
    FormFixture f;
    FailingSearch search;
    f.finder = &search;
    startReady(f);
    ASSERT_TRUE(f.tick());
    const int searchesPerCycle = search.calls;
    ASSERT_GT(searchesPerCycle, 0);

    // The box's own event loop keeps the timer firing.
    int ticksDuringBox = 0;
    f.dialogs.duringError = [&] {
        if (++ticksDuringBox == 1) // one tick is enough, and keeps a broken guard from recursing
            f.form->TimerTimer();
    };
    ASSERT_TRUE(f.tick());
    EXPECT_EQ(ticksDuringBox, 1);
    EXPECT_EQ(search.calls, 2 * searchesPerCycle) << "the tick inside the open box must not search again";
    EXPECT_EQ(f.dialogs.errors.size(), 2);

    f.dialogs.duringError = nullptr;
    ASSERT_TRUE(f.tick()); // once the box is closed, cycles run again
    EXPECT_EQ(search.calls, 3 * searchesPerCycle);
}

// A journal that cannot be written (a full disk, a folder gone): nothing of the file runs or
// prints, no error box opens, and the cycles stop with a status text and a tray notice that say
// why.
TEST(WindowCycle, AJournalThatCannotBeWrittenStopsTheCyclesAndSaysWhy)
{
    FormFixture f;
    const QString journalPath = f.state.filePath("sem pasta/taluvoprint.journal");
    Journal broken(journalPath);
    FileClaims claims(f.random, broken);
    f.claimsInUse = &claims;
    startReady(f);
    f.timer()->stop();
    f.folder.write("origem/55.alm", "ALM\r\n7891000100000\r\nCamiseta Basica\r\nCAM-1\r\nCor: Azul\r\n");
    f.firstLook();
    ASSERT_TRUE(f.tick());

    EXPECT_TRUE(f.folder.exists("origem/55.alm"));
    EXPECT_TRUE(f.printers.pages.isEmpty());
    EXPECT_TRUE(f.dialogs.errors.isEmpty());
    const QString status = f.form->statusText();
    EXPECT_TRUE(status.startsWith("Não foi possível gravar o diário de impressão (" + journalPath + ": "))
        << status.toStdString();
    EXPECT_TRUE(status.endsWith("): nada mais será impresso até que o programa seja aberto de novo."))
        << status.toStdString();
    EXPECT_TRUE(f.notifier.notifications.contains("Impressão parada|" + status))
        << f.notifier.notifications.join('\n').toStdString();

    EXPECT_FALSE(f.tick(500)) << "no cycle runs any more";
    EXPECT_EQ(f.form->statusText(), status);
}

TEST(WindowCycle, TheWindowAnswersWhileAProgramOfTheCycleHangs)
{
    FormFixture f;
    f.fakes.install(kGhostscript);
    f.fakes.setSleepMs(2500); // Ghostscript not answering for a while
    f.fakes.setFault(QStringLiteral("ps2write"), 1,
                     false); // and then finding the PDF broken: no more programs
    startReady(f);
    f.timer()->stop();
    f.folder.write("origem/123_labels.pdf", "%PDF-1.4");
    f.firstLook();

    // A click on "Ajuda" must be answered meanwhile.
    bool helpShownDuringTheCycle = false;
    QString statusDuringTheCycle;
    QString tooltipDuringTheCycle;
    const QString statusBefore = f.form->statusText();
    QTimer::singleShot(1000, [&] {
        f.control<QPushButton>("btnAjuda")->click();
        helpShownDuringTheCycle =
            f.form->cycleRunning() && f.control("panelAjuda")->isVisibleTo(f.form.get());
        statusDuringTheCycle = f.form->statusText();
        tooltipDuringTheCycle = f.notifier.summary;
    });
    const StallProbe probe;
    ASSERT_TRUE(f.tick(30000));

    EXPECT_GE(probe.elapsedMs(), 2500) << "the stand-in did hold the cycle";
    EXPECT_LT(probe.longestStallMs(), 200)
        << "the event loop stood still while the cycle waited for the program";
    EXPECT_TRUE(helpShownDuringTheCycle);
    EXPECT_FALSE(f.fakes.calls().isEmpty());
    // The user sees what it is doing, and the status comes back once it is done.
    EXPECT_EQ(statusDuringTheCycle, "Imprimindo 1 de 1: 123_labels.pdf");
    EXPECT_EQ(tooltipDuringTheCycle, "Taluvo Print\nImprimindo 1 de 1: 123_labels.pdf");
    EXPECT_EQ(f.form->statusText(), statusBefore);
}

// A source folder on a share whose server is gone: the look at it waits, on the engine's thread,
// while the window answers; once the look fails, the status says the folder was not found.
TEST(WindowCycle, TheWindowAnswersWhileTheSourceFolderDoesNot)
{
    HangingMount share;
    if (!share.problem().isEmpty())
        GTEST_SKIP() << share.problem().toStdString();
    FormFixture f;
    f.folder.write("taluvoprint.cfg",
                   (QStringList{kGhostscript, "Somente Etiqueta", "Envios", "Envios", "Envios",
                                share.filePath("envios"), f.folder.mkdir("destino"), "1"}
                        .join("\r\n") +
                    "\r\n")
                       .toUtf8());
    f.start();
    f.timer()->stop();
    // Whatever happens, the share lets go after 3 s.
    std::thread server([&share] {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        share.release();
    });
    const auto joined = qScopeGuard([&server] { server.join(); });

    const StallProbe probe;
    ASSERT_TRUE(f.tick(30000));
    EXPECT_GE(probe.elapsedMs(), 2500) << "the look at the share did not wait";
    EXPECT_LT(probe.longestStallMs(), 200)
        << "the event loop stood still while the cycle looked at the share";
    EXPECT_EQ(f.form->statusText(), "Diretório de origem não foi localizado !");
}

TEST(WindowCycle, AFileClosedAfterWritingIsPrintedByTheCycleItsNoticeStarts)
{
    FormFixture f;
    const SystemFolderTimeTrust trust;
    SharedWalk walk(f.clock, trust); // as the program searches, told of changes by the system
    f.finder = &walk;
    // The window's cycles search through the walk: their thread ends before it goes.
    const auto formFirst = qScopeGuard([&f] { f.form.reset(); });
    startReady(f);
    f.timer()->stop(); // no tick but those the notices start
    ASSERT_GE(walk.noticeDescriptor(), 0);
    f.form->followNotices(walk.noticeDescriptor());
    ASSERT_TRUE(f.tick()); // the first walk; the tree is watched from here on

    QElapsedTimer sinceClose;
    f.folder.write("origem/55.alm", "ALM\r\n7891000100000\r\nCamiseta Basica\r\nCAM-1\r\nCor: Azul\r\n");
    sinceClose.start();
    QSignalSpy ended(f.form.get(), &TForm1::cycleEnded);
    QSignalSpy logWorkEnded(f.form.get(), &TForm1::logWorkEnded);
    ASSERT_TRUE(runUntil([&] { return ended.count() >= 1; }, 2000)) << "no cycle started by the notice";
    EXPECT_LT(sinceClose.elapsed(), 1000);
    EXPECT_TRUE(f.folder.exists("origem/55_processado17.alm"));
    EXPECT_EQ(f.printers.pages.size(), 1);
}

// Whatever the moment of the 3-second timer, a file written and closed while the program runs
// is claimed (renamed, right before its print) within a second at the 95th percentile: the
// system's notice starts a cycle, which takes the file at its first look.
TEST(WindowCycle, FilesAreTakenWithinASecondOfTheirWriterClosingThem)
{
    FormFixture f;
    const SystemFolderTimeTrust trust;
    SharedWalk walk(f.clock, trust);
    f.finder = &walk;
    const auto formFirst = qScopeGuard([&f] { f.form.reset(); });
    startReady(f);
    ASSERT_GE(walk.noticeDescriptor(), 0);
    f.form->followNotices(walk.noticeDescriptor());
    ASSERT_TRUE(f.tick());

    constexpr int kFiles = 20;
    std::mt19937 random(7);
    std::vector<qint64> latencies;
    for (int i = 0; i < kFiles; ++i) {
        runUntil([] { return false; }, std::uniform_int_distribution<int>(100, 3100)(random));
        f.folder.write(QStringLiteral("origem/estoque_%1.alm").arg(i),
                       "ALM\r\n7891000100000\r\nCamiseta Basica\r\nCAM-1\r\nCor: Azul\r\n");
        QElapsedTimer sinceClose;
        sinceClose.start();
        const QString taken = QStringLiteral("origem/estoque_%1_processado17.alm").arg(i);
        ASSERT_TRUE(runUntil([&] { return f.folder.exists(taken); }, 10000)) << taken.toStdString();
        latencies.push_back(sinceClose.elapsed());
    }
    std::vector<qint64> sorted = latencies;
    std::sort(sorted.begin(), sorted.end());
    const qint64 p95 = sorted[(sorted.size() * 95 + 99) / 100 - 1];
    std::printf("from a close to its claim: median %lld ms, 95th percentile %lld ms\n",
                static_cast<long long>(sorted[sorted.size() / 2]), static_cast<long long>(p95));
    EXPECT_LT(p95, 1000) << "ms from each close to its claim: " << testing::PrintToString(latencies);
    ASSERT_TRUE(runUntil([&] { return !f.form->cycleRunning(); }, 10000));
    EXPECT_EQ(f.printers.pages.size(), kFiles);
}

namespace {

// The program's own search, with a step of the test's run right after one search of its masks.
class SearchWithAStep : public FileFinder
{
public:
    explicit SearchWithAStep(SharedWalk& walk) : m_walk(walk) {}
    QString mask;
    std::function<void()> step; // run once, on the engine's thread

    SearchResult find(const QString& folder, const QStringList& masks) override
    {
        SearchResult result = m_walk.find(folder, masks);
        if (step && masks.contains(mask))
            std::exchange(step, nullptr)();
        return result;
    }
    void treeMayHaveChanged() override { m_walk.treeMayHaveChanged(); }
    QSet<QString> takeClosedFiles() override { return m_walk.takeClosedFiles(); }

private:
    SharedWalk& m_walk;
};

} // namespace

// A label PDF written while the ALM stage runs is told to the window during the cycle, and its
// notice is read by the cycle after the ALM file, when the label stage is past: the next cycle
// starts as soon as this one ends, not at the next tick.
TEST(WindowCycle, ANoticeToldWhileACycleRunsStartsTheNextCycleAsSoonAsItEnds)
{
    FormFixture f;
    f.fakes.install(kGhostscript);
    f.fakes.install(QStringLiteral("sumatra.exe"));
    const SystemFolderTimeTrust trust;
    SharedWalk walk(f.clock, trust);
    SearchWithAStep search(walk);
    f.finder = &search;
    // The window's cycles search through these: their thread ends before they go.
    const auto formFirst = qScopeGuard([&f] { f.form.reset(); });
    startReady(f);
    f.timer()->stop(); // no tick but those the notices start
    if (walk.noticeDescriptor() < 0)
        GTEST_SKIP() << "the system tells of no change here";
    f.form->followNotices(walk.noticeDescriptor());
    ASSERT_TRUE(f.tick()); // the first walk; the tree is watched from here on

    // Set before the write whose notice starts the cycle that runs it.
    search.mask = QStringLiteral("*.alm");
    search.step = [&f] {
        f.folder.write("origem/123_labels.pdf", "%PDF-1.4");
        QThread::msleep(2 * NoticeTrigger::kGatherMs + 300); // told to the window meanwhile
    };
    f.folder.write("origem/55.alm", "ALM\r\n7891000100000\r\nCamiseta Basica\r\nCAM-1\r\nCor: Azul\r\n");
    QSignalSpy ended(f.form.get(), &TForm1::cycleEnded);
    // Seen as the first cycle ends: the next one may take the label file a moment later.
    bool labelLeftByFirst = false;
    QElapsedTimer sinceFirstEnd;
    QObject firstEnd;
    QObject::connect(f.form.get(), &TForm1::cycleEnded, &firstEnd, [&] {
        if (!sinceFirstEnd.isValid()) {
            labelLeftByFirst = f.folder.exists("origem/123_labels.pdf");
            sinceFirstEnd.start();
        }
    });
    ASSERT_TRUE(runUntil([&] { return ended.count() >= 1; }, 5000))
        << "no cycle started by the ALM file's notice";
    ASSERT_TRUE(f.folder.exists("origem/55_processado17.alm"));
    ASSERT_TRUE(labelLeftByFirst) << "taken by the same cycle: the case is not met";

    // Taken by its claim, the label stage's first step: how soon the next cycle started, apart
    // from how long its Ghostscript and print command then take (seconds under Wine on a busy
    // machine). The label file's own rename is a change too: an idle cycle may follow at once.
    qint64 takenAfterMs = -1;
    ASSERT_TRUE(runUntil(
        [&] {
            if (takenAfterMs < 0 && f.folder.exists("origem/123_processado17.pdf"))
                takenAfterMs = sinceFirstEnd.elapsed();
            return ended.count() >= 2;
        },
        6000))
        << "the label file waits for a tick";
    EXPECT_TRUE(f.folder.exists("origem/123_processado17.pdf"));
    EXPECT_GE(takenAfterMs, 0);
    EXPECT_LT(takenAfterMs, 2000);
}

// While its print command runs, a label PDF's entry is its bare path: "Arquivo processado" and
// its halves come once the prints have ended.
TEST(WindowCycle, AFileIsLoggedAsProcessedOnlyOnceItsPrintsHaveEnded)
{
    FormFixture f;
    f.fakes.install(kGhostscript);
    f.fakes.install(QStringLiteral("sumatra.exe"));
    f.fakes.setSleepMs(700);
    startReady(f);
    f.timer()->stop();
    const QString path = QDir::toNativeSeparators(f.folder.write("origem/123_labels.pdf", "%PDF-1.4"));
    f.firstLook();
    PrintLog& log = f.engine->log;
    const int first = log.count();

    QSignalSpy ended(f.form.get(), &TForm1::cycleEnded);
    f.form->TimerTimer();
    auto printing = [&f] {
        const QList<QStringList> calls = f.fakes.calls();
        return !calls.isEmpty() && calls.constLast().constFirst() == "sumatra.exe";
    };
    ASSERT_TRUE(runUntil(printing, 30000));
    QStringList whilePrinting;
    for (int i = first; i < log.count(); ++i)
        whilePrinting << log.text(i);
    EXPECT_EQ(whilePrinting, QStringList{path});

    ASSERT_TRUE(runUntil([&ended] { return !ended.isEmpty(); }, 30000));
    ASSERT_EQ(log.count(), first + 3);
    EXPECT_TRUE(log.text(first).startsWith("Arquivo processado -------> ")) << log.text(first).toStdString();
}

TEST(WindowLog, ListShowsEntriesWithTickBoxesAndDoubleClickOpensTheFile)
{
    FormFixture f;
    TForm1& form = f.start();
    form.show();
    const QString label = f.folder.write("123_etiqueta.pdf", "%PDF");
    PrintLog& log = form.engine().log;
    log.add(QStringLiteral("--- Etiqueta -------------> ") + label);
    log.add(QStringLiteral("Arquivo processado -------> /nao/existe.pdf"));

    auto* lstPrint = f.control<QListView>("lstPrint");
    ASSERT_EQ(lstPrint->model()->rowCount(), 2);
    const QModelIndex first = lstPrint->model()->index(0, 0);
    // Its text after the time it was made.
    EXPECT_EQ(first.data().toString(),
              log.madeAt(0).toLocalTime().toString("HH:mm") + "      " + log.text(0));
    EXPECT_EQ(first.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(first.flags().testFlag(Qt::ItemIsUserCheckable));

    const QPoint onFirst = lstPrint->visualRect(first).center();
    QTest::mouseClick(lstPrint->viewport(), Qt::LeftButton, {}, onFirst);
    ASSERT_TRUE(f.logWork([&] { QTest::mouseDClick(lstPrint->viewport(), Qt::LeftButton, {}, onFirst); }));
    QCoreApplication::processEvents(); // the desktop opens files on the window's thread
    ASSERT_EQ(log.count(), 3);
    EXPECT_EQ(log.text(2), label) << "the path is echoed into the log";
    EXPECT_EQ(f.desktop.openedFiles, QStringList({label}));
}

TEST(WindowLog, LogButtonsReachTheirActions)
{
    FormFixture f;
    TForm1& form = f.start();
    PrintLog& log = form.engine().log;
    log.add(QStringLiteral("Arquivo processado -------> /tmp/a.pdf"));

    f.control<QPushButton>("btnReimprimir")->click();
    EXPECT_EQ(f.dialogs.messages,
              QStringList({"Selecione um item na lista para fazer a reimpressão do mesmo!"}));

    f.dialogs.answers = {false, true};
    f.control<QPushButton>("btnLimpar")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(log.count(), 1);
    ASSERT_TRUE(f.logWork([&] { f.control<QPushButton>("btnLimpar")->click(); }));
    EXPECT_EQ(log.count(), 0);
    EXPECT_EQ(f.dialogs.questions.value(0),
              "Limpar Seleção|Você realmente limpar as informações do registro de impressão ?");
}

// Pressed while a cycle runs, a log button says it waits, a second press adds nothing, and its
// work runs once the cycle has ended; a double click opens its file at once.
TEST(WindowLog, ButtonsPressedDuringACycleWaitOnceAndADoubleClickOpensAtOnce)
{
    FormFixture f;
    f.fakes.install(kGhostscript);
    f.fakes.install(QStringLiteral("sumatra.exe"));
    f.fakes.setSleepMs(1500); // Ghostscript holds the cycle a while
    f.fakes.setFault(QStringLiteral("ps2write"), 1, false);
    startReady(f);
    f.timer()->stop();
    f.folder.write("origem/123_labels.pdf", "%PDF-1.4");
    f.firstLook();
    PrintLog& log = f.engine->log;
    const QString label = f.folder.write("destino/9_etiqueta.pdf", "%PDF");
    log.add(QStringLiteral("--- Etiqueta -------------> ") + label);
    const int labelRow = log.count() - 1;
    log.setTicked(labelRow, true);
    auto* lstPrint = f.control<QListView>("lstPrint");
    auto* reprint = f.control<QPushButton>("btnReimprimir");
    auto* clear = f.control<QPushButton>("btnLimpar");

    QSignalSpy ended(f.form.get(), &TForm1::cycleEnded);
    QSignalSpy logWorkEnded(f.form.get(), &TForm1::logWorkEnded);
    f.form->TimerTimer();
    ASSERT_TRUE(f.form->cycleRunning());
    reprint->click();
    reprint->click();
    f.dialogs.answers = {true, true};
    clear->click();
    clear->click();
    EXPECT_EQ(reprint->text(), "Aguardando...");
    EXPECT_EQ(clear->text(), "Aguardando...");
    EXPECT_EQ(f.dialogs.questions.size(), 1) << "asked again while the first clear waits";

    const QModelIndex entry = lstPrint->model()->index(labelRow, 0);
    lstPrint->show();
    const QPoint onEntry = lstPrint->visualRect(entry).center();
    QTest::mouseClick(lstPrint->viewport(), Qt::LeftButton, {}, onEntry);
    QTest::mouseDClick(lstPrint->viewport(), Qt::LeftButton, {}, onEntry);
    EXPECT_EQ(f.desktop.openedFiles, QStringList{label});
    EXPECT_TRUE(f.form->cycleRunning()) << "the cycle ended before the double click: the case is not met";

    ASSERT_TRUE(runUntil([&ended] { return !ended.isEmpty(); }, 90000));
    // The reprint, the clearing, the echo.
    ASSERT_TRUE(runUntil([&logWorkEnded] { return logWorkEnded.count() == 3; }, 60000));
    EXPECT_EQ(reprint->text(), "Reimprimir");
    EXPECT_EQ(clear->text(), "Limpar");
    QList<QStringList> reprints;
    for (const QStringList& call : f.fakes.calls())
        if (call.contains(label))
            reprints << call;
    EXPECT_EQ(reprints, QList<QStringList>({{"sumatra.exe", "-print-to", "Envios", "-print-settings",
                                             "noscale", "-silent", label}}));
    EXPECT_EQ(log.count(), 1) << "cleared after the reprint; then the double click's path";
    EXPECT_EQ(log.text(0), label);
}
