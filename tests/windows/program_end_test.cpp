// A program's end as the launcher waits for it, many times at once under Wine's thread pool.
#include "platform/ProgramLauncher.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Qt hears of a process's end on the system's thread pool as well as through its own wait. Under
// Wine, a wait that fired just as QProcess took the end from its own wait and tore the pool's wait
// down still ran its callback afterwards, on the freed notifier: a crash of the whole test program
// (or, where the freed memory was in use again, a write into it). Several threads starting and
// waiting for quick programs at once make that race come within seconds. Each run must come back
// with its own program's exit code.
TEST(ProgramEnd, QuickProgramsWaitedForOnSeveralThreadsAtOnceEachReturnTheirOwnExitCode)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/ends_at_once.exe");
    constexpr int kThreads = 6;
    const QDeadlineTimer until(12000);
    std::atomic<int> ended{0};
    std::atomic<int> notStarted{0};
    std::atomic<int> wrong{0};
    QMutex firstWrongLock;
    QString firstWrong;
    auto tellWrong = [&](const QString& what) {
        ++wrong;
        const QMutexLocker locker(&firstWrongLock);
        if (firstWrong.isEmpty())
            firstWrong = what;
    };
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back(QThread::create([&, t] {
            const ProgramLauncher launcher({});
            const QStringList items(t % 3 + 1, QStringLiteral("x"));
            while (!until.hasExpired()) {
                try {
                    const ProgramResult result = launcher.ExecutarPrograma(program, items);
                    ++ended;
                    if (result.crashed || result.timedOut || result.exitCode != items.size() + 1)
                        tellWrong(QStringLiteral("exit code %1 for %2 items%3%4")
                                      .arg(result.exitCode)
                                      .arg(items.size())
                                      .arg(result.crashed ? QStringLiteral(", crashed") : QString(),
                                           result.timedOut ? QStringLiteral(", timed out") : QString()));
                } catch (const ProgramNotFound& missing) {
                    tellWrong(QString::fromStdString(missing.what()));
                } catch (const ProgramStartError&) {
                    // Wine now and then fails a start among this many at once ("Internal error":
                    // the new process did not come up). What this test watches is the end.
                    ++notStarted;
                }
            }
        }));
        threads.back()->start();
    }
    for (const std::unique_ptr<QThread>& thread : threads)
        thread->wait();
    EXPECT_EQ(wrong, 0) << "of " << ended << " runs; the first: " << firstWrong.toStdString();
    EXPECT_GT(ended, kThreads * 10) << notStarted << " did not start";
    EXPECT_LT(notStarted * 100, ended) << "of " << ended << " runs";
}
