#include "app/WorkingFolderGuard.h"
#include "support/TempTree.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLockFile>
#include <QSignalSpy>
#include <QSysInfo>
#include <QThread>
#include <future>
#include <gtest/gtest.h>

namespace {

using Claim = WorkingFolderGuard::Claim;

// A later start of the program, from another thread, while this thread's event loop answers as
// the running copy's would.
Claim startAgain(const QString& folder)
{
    auto claim = std::async(std::launch::async, [folder] { return WorkingFolderGuard(folder).claim(); });
    while (claim.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return claim.get();
}

} // namespace

// The real program started twice side by side is tested by tests/scripts/second_start.sh.
TEST(WorkingFolderGuard, ASecondStartInTheFolderRaisesTheFirstAndOtherFoldersRunToo)
{
    TempTree folders;
    const QString folder = folders.mkdir("loja");
    const QString link = folders.filePath("atalho");
    ASSERT_TRUE(QFile::link(folder, link));

    auto first = std::make_unique<WorkingFolderGuard>(folder);
    ASSERT_EQ(first->claim(), Claim::Run);
    EXPECT_TRUE(QFile::exists(folders.filePath("loja/taluvoprint.lock"))) << "beside the settings files";
    QSignalSpy raised(first.get(), &WorkingFolderGuard::raiseRequested);

    EXPECT_EQ(startAgain(link), Claim::Raised) << "the same folder through a link";
    EXPECT_TRUE(raised.count() == 1 || raised.wait(1000));
    EXPECT_EQ(startAgain(folder + "/"), Claim::Raised);
    EXPECT_TRUE(raised.count() == 2 || raised.wait(1000));
    EXPECT_EQ(raised.count(), 2);

    WorkingFolderGuard other(folders.mkdir("outra"));
    EXPECT_EQ(other.claim(), Claim::Run);

    first.reset(); // the first copy ends: the next start runs
    EXPECT_FALSE(QFile::exists(folders.filePath("loja/taluvoprint.lock")));
    EXPECT_EQ(WorkingFolderGuard(folder).claim(), Claim::Run);
}

// A window slow to come up (a first show under a busy session takes seconds) does not keep the
// answer back: the later start is told the copy is there, and ends.
TEST(WorkingFolderGuard, TheAnswerGoesOutBeforeTheWindowComesUp)
{
    TempTree folders;
    const QString folder = folders.mkdir("loja");
    WorkingFolderGuard first(folder);
    ASSERT_EQ(first.claim(), Claim::Run);
    int raised = 0;
    QObject::connect(&first, &WorkingFolderGuard::raiseRequested, [&raised] {
        ++raised;
        QThread::sleep(4); // longer than a later start waits
    });

    EXPECT_EQ(startAgain(folder), Claim::Raised);
    QCoreApplication::processEvents();
    EXPECT_EQ(raised, 1);
}

// A live process holds the folder's lock but does not answer: another user's copy, whose
// listening socket this user cannot reach, or a copy stuck in a long step. The later start
// must not claim it brought a window up, nor run beside it.
TEST(WorkingFolderGuard, ACopyThatHoldsTheLockButDoesNotAnswerIsNotReached)
{
    for (const bool listens : {false, true}) {
        SCOPED_TRACE(listens ? "listening, never answering" : "not listening");
        TempTree folders;
        const QString folder = folders.mkdir("loja");
        QLockFile held(WorkingFolderGuard::lockPathOf(folder));
        ASSERT_TRUE(held.tryLock(0));
        QLocalServer stuck; // this thread does not run its event loop during the claim
        if (listens) {
            QLocalServer::removeServer(WorkingFolderGuard::keyOf(folder));
            ASSERT_TRUE(stuck.listen(WorkingFolderGuard::keyOf(folder)));
        }
        EXPECT_EQ(WorkingFolderGuard(folder).claim(), Claim::NotReached);
        EXPECT_TRUE(QFile::exists(WorkingFolderGuard::lockPathOf(folder))) << "the holder's lock stays";
    }
}

// After a restart the system may give a new copy the process number a crashed copy wrote into
// its lock (Wine hands out the same low numbers in every session): that lock is no live copy's.
TEST(WorkingFolderGuard, ALeftLockNamingTheNewCopysOwnNumberDoesNotBlockIt)
{
    TempTree folders;
    const QString folder = folders.mkdir("loja");
    QFile lock(WorkingFolderGuard::lockPathOf(folder));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
               QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n');
    lock.close();

    WorkingFolderGuard guard(folder);
    EXPECT_EQ(guard.claim(), Claim::Run);
    EXPECT_EQ(startAgain(folder), Claim::Raised) << "the lock is now this copy's own";
}
