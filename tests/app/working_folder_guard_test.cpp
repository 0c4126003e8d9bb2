#include "app/WorkingFolderGuard.h"
#include "support/TempTree.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSysInfo>
#include <gtest/gtest.h>

// The real program started twice side by side is tested by tests/scripts/second_start.sh.
TEST(WorkingFolderGuard, ASecondStartInTheFolderRaisesTheFirstAndOtherFoldersRunToo)
{
    TempTree folders;
    const QString folder = folders.mkdir("loja");
    const QString link = folders.filePath("atalho");
    ASSERT_TRUE(QFile::link(folder, link));

    auto first = std::make_unique<WorkingFolderGuard>(folder);
    ASSERT_TRUE(first->claim());
    QSignalSpy raised(first.get(), &WorkingFolderGuard::raiseRequested);
    // The running copy hears of a start when its event loop runs.
    auto raisedAfter = [&](qsizetype times) {
        const QDeadlineTimer deadline(3000);
        while (raised.count() < times && !deadline.hasExpired())
            raised.wait(50);
        return raised.count();
    };

    EXPECT_FALSE(WorkingFolderGuard(link).claim()) << "the same folder through a link";
    EXPECT_EQ(raisedAfter(1), 1);
    EXPECT_FALSE(WorkingFolderGuard(folder + "/").claim());
    EXPECT_EQ(raisedAfter(2), 2);

    WorkingFolderGuard other(folders.mkdir("outra"));
    EXPECT_TRUE(other.claim());

    first.reset(); // the first copy ends: the next start runs
    EXPECT_TRUE(WorkingFolderGuard(folder).claim());
}

// After a restart the system may give a new copy the process number a crashed copy wrote into
// its lock (Wine hands out the same low numbers in every session): that lock is no live copy's.
TEST(WorkingFolderGuard, ALeftLockNamingTheNewCopysOwnNumberDoesNotBlockIt)
{
    TempTree folders;
    const QString folder = folders.mkdir("loja");
    QFile lock(QDir(QDir::tempPath()).filePath(WorkingFolderGuard::keyOf(folder) + ".lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
               QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n');
    lock.close();

    WorkingFolderGuard guard(folder);
    EXPECT_TRUE(guard.claim());
    EXPECT_FALSE(WorkingFolderGuard(folder).claim()) << "the lock is now this copy's own";
}
