#include "app/WorkingFolderGuard.h"
#include "support/TempTree.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSignalSpy>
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
