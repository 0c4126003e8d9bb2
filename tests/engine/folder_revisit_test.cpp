// A listing kept between cycles: only the folders that changed are read again, and what it
// holds is always what a fresh walk of the tree would hold, in the same order.
#include "cycle/HandledName.h"
#include "cycle/SharedWalk.h"
#include "cycle/TreeSearch.h"
#include "platform/FileTree.h"
#include "support/Polling.h"
#include "support/TempTree.h"
#include "support/WholeCycleRig.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>
#include <functional>

namespace {

class TrustEvery : public FolderTimeTrust
{
public:
    bool trustsFolderTimes(const QString&) const override { return true; }
};

// A network share or a FAT drive.
class TrustNone : public FolderTimeTrust
{
public:
    mutable QStringList asked;
    bool trustsFolderTimes(const QString& folder) const override
    {
        asked << folder;
        return false;
    }
};

// A share whose folder times are not trusted, but whose notices tell every change, if a moment
// late, as a Windows share's do.
class ShareThatTells : public FolderTimeTrust
{
public:
    bool trustsFolderTimes(const QString&) const override { return false; }
    bool noticesTellChanges(const QString&) const override { return true; }
};

// The folders, then "folder | name" for each file, in the tree's order, relative to the root.
QStringList listing(const FileTree& tree, const QString& root)
{
    QStringList entries;
    for (const QString& folder : tree.folders())
        entries << QDir(root).relativeFilePath(folder);
    for (const FileTree::File& file : tree.files())
        entries << QDir(root).relativeFilePath(tree.folders().at(file.folder)) + " | " +
                       tree.name(file).toString();
    return entries;
}

QStringList freshListing(const QString& root)
{
    FileTree fresh;
    fresh.leaveOutFilesHolding(kHandledMark);
    fresh.walk(root);
    return listing(fresh, root);
}

// Waits until the file system's clock is at least two seconds past `from`, so that folders
// changed at `from` are no longer too recent for their stamps to be trusted.
void waitTwoSecondsPast(qint64 from)
{
    while (fileSystemSecondsNow() < from + 2)
        QThread::msleep(50);
}

struct TreeChange
{
    const char* name;
    QStringList files; // before the change
    std::function<void(const TempTree&)> change;
    qsizetype foldersRead; // by the revisit after it
};

void renameOrFail(const TempTree& tree, const QString& from, const QString& to)
{
    ASSERT_TRUE(QDir().rename(tree.filePath(from), tree.filePath(to))) << from.toStdString();
}

const QList<TreeChange> kChanges{
    {"a file added deep in the tree",
     {"2025/01/001/a_processado1.alm", "2025/01/002/b_processado2.alm", "2025/02/001/c.alm"},
     [](const TempTree& t) { t.write("2025/01/002/novo.alm"); },
     1},
    {"a file renamed",
     {"x/velho.alm", "x/outro.sgc", "y/z.alm"},
     [](const TempTree& t) { renameOrFail(t, "x/velho.alm", "x/novo.alm"); },
     1},
    {"a file removed",
     {"x/a.alm", "x/b.alm", "y/c.alm"},
     [](const TempTree& t) { QFile::remove(t.filePath("x/a.alm")); },
     1},
    {"a handled file renamed back",
     {"x/a_processado3.alm", "y/b.alm"},
     [](const TempTree& t) { renameOrFail(t, "x/a_processado3.alm", "x/a.alm"); },
     1},
    {"a folder added", {"x/a.alm", "y/b.alm"}, [](const TempTree& t) { t.write("x/nova/funda/c.alm"); }, 3},
    {"a folder replaced by another with the same name",
     {"x/pasta/a.alm", "x/pasta/sub/b.alm", "outra/c.alm"},
     [](const TempTree& t) {
         ASSERT_TRUE(QDir(t.filePath("x/pasta")).removeRecursively());
         const TempTree outside;
         outside.write("fora/d.alm");
         ASSERT_TRUE(QDir().rename(outside.filePath("fora"), t.filePath("x/pasta")));
     },
     2},
    {"two folders swapped along the path",
     {"a/b/c/um.alm", "a/d/c/dois.alm"},
     [](const TempTree& t) {
         renameOrFail(t, "a/b", "a/troca");
         renameOrFail(t, "a/d", "a/b");
         renameOrFail(t, "a/troca", "a/d");
     },
     5},
};

// Both ways of telling a changed folder: the system's notices, and the folders' stamps, on
// which a program falls back where the system gives none.
class Revisit : public testing::TestWithParam<bool>
{
protected:
    FileTree tree() const
    {
        FileTree tree;
        tree.leaveOutFilesHolding(kHandledMark);
        tree.useFolderWatch(GetParam());
        return tree;
    }
};

INSTANTIATE_TEST_SUITE_P(Tell, Revisit, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "ByNotices" : "ByStamps";
});

TEST_P(Revisit, ReadsOnlyTheChangedFoldersAndListsWhatAFreshWalkLists)
{
    std::vector<TempTree> roots(static_cast<size_t>(kChanges.size()));
    for (qsizetype i = 0; i < kChanges.size(); ++i)
        for (const QString& file : kChanges[i].files)
            roots[static_cast<size_t>(i)].write(file);
    waitTwoSecondsPast(fileSystemSecondsNow());

    const TrustEvery trust;
    for (qsizetype i = 0; i < kChanges.size(); ++i) {
        const TreeChange& change = kChanges[i];
        const TempTree& root = roots[static_cast<size_t>(i)];
        SCOPED_TRACE(change.name);
        FileTree revisited = tree();
        EXPECT_TRUE(revisited.revisit(root.path(), trust));
        EXPECT_EQ(listing(revisited, root.path()), freshListing(root.path()));
        EXPECT_FALSE(revisited.revisit(root.path(), trust));
        EXPECT_EQ(revisited.foldersRead(), 0);

        change.change(root);
        const QStringList before = listing(revisited, root.path());
        EXPECT_TRUE(revisited.revisit(root.path(), trust));
        EXPECT_EQ(revisited.foldersRead(), change.foldersRead);
        EXPECT_EQ(listing(revisited, root.path()), freshListing(root.path()));
        EXPECT_NE(listing(revisited, root.path()), before);
    }
}

TEST_P(Revisit, FindsAFileAddedWithinTheSameSecondAsTheLastReading)
{
    const TrustEvery trust;
    for (int attempt = 0;; ++attempt) {
        TempTree root;
        FileTree revisited = tree();
        // From the start of a second, so that everything below happens within it.
        while (QDateTime::currentMSecsSinceEpoch() % 1000 > 100)
            QThread::msleep(5);
        const qint64 second = fileSystemSecondsNow();
        root.write("pasta/a.alm");
        revisited.revisit(root.path(), trust);
        root.write("pasta/b.alm");
        revisited.revisit(root.path(), trust);
        if (fileSystemSecondsNow() != second) {
            if (attempt < 3)
                continue; // too slow a machine to stay within the second: again
            GTEST_SKIP() << "four tries did not stay within one second, so the case was not met";
        }
        EXPECT_TRUE(listing(revisited, root.path()).contains("pasta | b.alm"));
        EXPECT_EQ(listing(revisited, root.path()), freshListing(root.path()));
        break;
    }
}

TEST_P(Revisit, FoldersOnAFileSystemWhoseTimesAreNotTrustedAreReadEveryTime)
{
    TempTree root;
    root.write("x/a.alm");
    root.write("x/y/b.alm");
    waitTwoSecondsPast(fileSystemSecondsNow());
    const TrustNone share;
    FileTree revisited = tree();
    for (int cycle = 0; cycle < 3; ++cycle) {
        revisited.revisit(root.path(), share);
        EXPECT_EQ(revisited.foldersRead(), 3);
    }
    root.write("x/y/c.alm");
    revisited.revisit(root.path(), share);
    EXPECT_EQ(listing(revisited, root.path()), freshListing(root.path()));
    EXPECT_TRUE(listing(revisited, root.path()).contains("x/y | c.alm"));
    EXPECT_TRUE(share.asked.contains(root.path()));
}

// A share's tree is not read whole every few seconds where the system tells its changes: a
// folder is read again when a notice names it (without notices, every time).
TEST_P(Revisit, FoldersOfAShareWhoseNoticesTellChangesAreReadWhenTold)
{
    TempTree root;
    root.write("x/a.alm");
    root.write("x/y/b.alm");
    root.write("z/c.alm");
    const ShareThatTells share;
    FileTree revisited = tree();
    const bool told = GetParam();
    revisited.revisit(root.path(), share);
    EXPECT_EQ(revisited.foldersRead(), 4);
    revisited.revisit(root.path(), share);
    EXPECT_EQ(revisited.foldersRead(), told ? 0 : 4);

    root.write("x/y/novo.alm");
    // Windows tells a moment after the change.
    EXPECT_TRUE(waitFor(
        [&] {
            revisited.revisit(root.path(), share);
            return listing(revisited, root.path()).contains("x/y | novo.alm");
        },
        5000, 50));
    EXPECT_EQ(revisited.foldersRead(), told ? 1 : 4);
    EXPECT_EQ(listing(revisited, root.path()), freshListing(root.path()));
}

// The system keeps a bounded queue of notices for each watch; past it, the notices that do not
// fit are lost and the system says only that some were. A listing that went on trusting the
// notices it did get would miss a file written meanwhile anywhere else in the tree.
class NoticeQueue : public testing::Test
{
protected:
    static constexpr qint64 kQuickToFill = 16384; // the system's usual size
    static QString limitFile() { return QStringLiteral("/proc/sys/fs/inotify/max_queued_events"); }
    static qint64 readLimit()
    {
        QFile file(limitFile());
        bool known = file.open(QIODevice::ReadOnly);
        const qint64 limit = known ? file.readAll().trimmed().toLongLong(&known) : 0;
        return known ? limit : -1;
    }
    static bool writeLimit(qint64 limit)
    {
        QFile file(limitFile());
        return file.open(QIODevice::WriteOnly) && file.write(QByteArray::number(limit) + '\n') > 0 &&
               file.flush();
    }

    // Runs `make`, which makes the watch, and gives how many notices its queue holds. A
    // queue's size is fixed when its watch is made, so a limit too large to fill quickly is
    // lowered for that moment only (where it may be set: as root) and other programs' watches
    // keep theirs.
    qint64 makeWatch(const std::function<void()>& make)
    {
        const qint64 limit = readLimit();
        if (limit > kQuickToFill && writeLimit(kQuickToFill)) {
            make();
            EXPECT_TRUE(writeLimit(limit)) << "could not set the system's limit back to " << limit;
            return kQuickToFill;
        }
        make();
        return limit;
    }

    // More changes in the folder than the queue holds, which leave it as it was: the queue
    // overflows.
    static void overflow(const TempTree& tree, const QString& folder, qint64 queueHolds)
    {
        const QString path = tree.filePath(folder + QStringLiteral("/rajada.tmp"));
        for (qint64 changes = 0; changes <= queueHolds; changes += 2) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
            file.close();
            ASSERT_TRUE(QFile::remove(path));
        }
    }
};

TEST_F(NoticeQueue, AfterItOverflowedTheNextRevisitReadsEveryFolder)
{
    TempTree root;
    root.write("a/velho.alm");
    root.write("b/outro.alm");
    const TrustEvery trust;
    FileTree revisited;
    revisited.leaveOutFilesHolding(kHandledMark);
    const qint64 queueHolds = makeWatch([&] { revisited.revisit(root.path(), trust); });
    if (queueHolds < 0)
        GTEST_SKIP() << "the system does not tell how many notices it queues";
    EXPECT_FALSE(revisited.revisit(root.path(), trust));
    ASSERT_EQ(revisited.foldersRead(), 0) << "the system gives no notices of folder changes here";

    overflow(root, "a", queueHolds);
    root.write("b/novo.alm");
    EXPECT_TRUE(revisited.revisit(root.path(), trust));
    EXPECT_TRUE(listing(revisited, root.path()).contains("b | novo.alm"));
    EXPECT_EQ(listing(revisited, root.path()), freshListing(root.path()));
}

TEST_F(NoticeQueue, AFileWrittenWhileItOverflowedIsTakenInTheNextCycle)
{
    WholeCycleRig rig;
    rig.source.write("a/velho_processado3.alm");
    rig.source.mkdir("b");
    const qint64 queueHolds = makeWatch([&] { rig.cycle.TimerTimer(rig.window); });
    if (queueHolds < 0)
        GTEST_SKIP() << "the system does not tell how many notices it queues";
    rig.cycle.TimerTimer(rig.window);
    ASSERT_EQ(rig.finder.foldersRead(), 0) << "the system gives no notices of folder changes here";

    overflow(rig.source, "a", queueHolds);
    rig.source.write("b/novo.alm", "ALM\r\nC1\r\nProduto\r\nSKU-1\r\nAzul\r\n");
    rig.cycle.TimerTimer(rig.window); // its close was lost with the rest: a first look
    rig.settle();
    rig.cycle.TimerTimer(rig.window);
    ASSERT_FALSE(rig.entries().isEmpty());
    EXPECT_EQ(rig.entries().first(),
              "Arquivo processado -------> " + rig.source.filePath("b/novo_processado17.alm"));
}

TEST(RevisitingWalk, TrustsTheFolderTimesOfALocalDisk)
{
    const TempTree local;
    EXPECT_TRUE(SystemFolderTimeTrust().trustsFolderTimes(local.path()));
}

TEST(RevisitingWalk, LeavesHandledFilesOutAndFindsTheRestAsAWalkOfEverySearch)
{
    TempTree root;
    for (const char* name :
         {"a.alm", "a_processado1.alm", "b.PROCESSADO.alm", "pasta processado/c.alm",
          "pasta processado/sub/d.alm", "z/e_labels.pdf", "z/e_processado2.pdf", "Z/f.ALM"})
        root.write(name);
    FakeClock clock;
    const TrustEvery trust;
    SharedWalk revisiting(clock, trust);
    for (const QStringList& masks : {QStringList{"*.alm"}, QStringList{"*", "*.pdf"}}) {
        QStringList expected = TreeSearch().find(root.path(), masks).found;
        expected.removeIf(isHandledPath);
        EXPECT_EQ(revisiting.find(root.path(), masks).found, expected);
        sortPaths(expected);
        EXPECT_EQ(revisiting.findSorted(root.path(), masks).found, expected);
    }
    EXPECT_EQ(revisiting.find(root.path(), {"*"}).found.size(), 4);
}

TEST_P(Revisit, ReadsEveryFolderAtLeastOnceAMinute)
{
    TempTree root;
    root.write("x/a.alm");
    root.write("y/b.alm");
    if (!GetParam()) // stamps tell nothing of folders changed within the last second
        waitTwoSecondsPast(fileSystemSecondsNow());
    FakeClock clock;
    const QDateTime start = QDateTime::currentDateTimeUtc();
    clock.at = start;
    const TrustEvery trust;
    SharedWalk revisiting(clock, trust);
    revisiting.useFolderWatch(GetParam());
    auto foldersReadAt = [&](qint64 seconds) {
        clock.at = start.addSecs(seconds);
        revisiting.treeMayHaveChanged();
        revisiting.find(root.path(), {"*"});
        return revisiting.foldersRead();
    };
    EXPECT_EQ(foldersReadAt(0), 3);
    EXPECT_EQ(foldersReadAt(3), 0);
    EXPECT_EQ(foldersReadAt(59), 0);
    EXPECT_EQ(foldersReadAt(60), 3);
    EXPECT_EQ(foldersReadAt(63), 0);
    EXPECT_EQ(foldersReadAt(-3600), 3); // the clock set back: no reading put off for an hour
}

TEST_P(Revisit, AFileAddedDeepInATreeOfHandledFilesIsTakenInTheNextCycle)
{
    WholeCycleRig rig;
    rig.finder.useFolderWatch(GetParam());
    for (int day = 1; day <= 30; ++day)
        for (const char* name : {"1_processado5.pdf", "loja_produtos_processado4.txt", "55_processado1.alm"})
            rig.source.write(QStringLiteral("2025/11/%1/%2").arg(day, 2, 10, QLatin1Char('0')).arg(name));
    if (!GetParam())
        waitTwoSecondsPast(fileSystemSecondsNow());
    rig.cycle.TimerTimer(rig.window);
    rig.cycle.TimerTimer(rig.window);
    EXPECT_EQ(rig.finder.foldersRead(), 0);
    EXPECT_TRUE(rig.entries().isEmpty());

    const QString alm = rig.source.write("2025/11/17/novo.alm", "ALM\r\nC1\r\nProduto\r\nSKU-1\r\nAzul\r\n");
    if (!GetParam())
        rig.cycle.TimerTimer(rig.window); // told closed by no notice: a first look
    rig.settle();
    rig.cycle.TimerTimer(rig.window);
    ASSERT_FALSE(rig.entries().isEmpty());
    EXPECT_EQ(rig.entries().first(),
              "Arquivo processado -------> " + rig.source.shownPath("2025/11/17/novo_processado17.alm"));
    EXPECT_TRUE(rig.source.exists("2025/11/17/novo_processado17.alm"));
}

} // namespace
