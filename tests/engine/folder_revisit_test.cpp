// A listing kept between cycles: only the folders that changed are read again, and what it
// holds is always what a fresh walk of the tree would hold, in the same order.
#include "cycle/HandledName.h"
#include "cycle/SharedWalk.h"
#include "cycle/TreeSearch.h"
#include "platform/FileTree.h"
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

// The folders, then "folder | name" for each file, in the tree's order, relative to the root.
QStringList listing(const FileTree& tree, const QString& root)
{
    QStringList entries;
    for (const QString& folder : tree.folders())
        entries << QDir(root).relativeFilePath(folder);
    for (const FileTree::File& file : tree.files())
        entries << QDir(root).relativeFilePath(tree.folders().at(file.folder)) + " | " + tree.name(file).toString();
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
    {"a file renamed", {"x/velho.alm", "x/outro.sgc", "y/z.alm"},
     [](const TempTree& t) { renameOrFail(t, "x/velho.alm", "x/novo.alm"); }, 1},
    {"a file removed", {"x/a.alm", "x/b.alm", "y/c.alm"}, [](const TempTree& t) { QFile::remove(t.filePath("x/a.alm")); },
     1},
    {"a handled file renamed back", {"x/a_processado3.alm", "y/b.alm"},
     [](const TempTree& t) { renameOrFail(t, "x/a_processado3.alm", "x/a.alm"); }, 1},
    {"a folder added", {"x/a.alm", "y/b.alm"}, [](const TempTree& t) { t.write("x/nova/funda/c.alm"); }, 3},
    {"a folder replaced by another with the same name", {"x/pasta/a.alm", "x/pasta/sub/b.alm", "outra/c.alm"},
     [](const TempTree& t) {
         ASSERT_TRUE(QDir(t.filePath("x/pasta")).removeRecursively());
         const TempTree outside;
         outside.write("fora/d.alm");
         ASSERT_TRUE(QDir().rename(outside.filePath("fora"), t.filePath("x/pasta")));
     },
     2},
    {"two folders swapped along the path", {"a/b/c/um.alm", "a/d/c/dois.alm"},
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

INSTANTIATE_TEST_SUITE_P(Tell, Revisit, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "ByNotices" : "ByStamps"; });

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
        if (fileSystemSecondsNow() != second && attempt < 3)
            continue; // too slow a machine to stay within the second: again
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

TEST(RevisitingWalk, TrustsTheFolderTimesOfALocalDisk)
{
    const TempTree local;
    EXPECT_TRUE(SystemFolderTimeTrust().trustsFolderTimes(local.path()));
}

TEST(RevisitingWalk, LeavesHandledFilesOutAndFindsTheRestAsAWalkOfEverySearch)
{
    TempTree root;
    for (const char* name : {"a.alm", "a_processado1.alm", "b.PROCESSADO.alm", "pasta processado/c.alm",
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

TEST(RevisitingWalk, ReadsEveryFolderAtLeastOnceAMinute)
{
    TempTree root;
    root.write("x/a.alm");
    root.write("y/b.alm");
    FakeClock clock;
    const QDateTime start = QDateTime::currentDateTimeUtc();
    clock.at = start;
    const TrustEvery trust;
    SharedWalk revisiting(clock, trust);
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

TEST(RevisitingWalk, AFileAddedDeepInATreeOfHandledFilesIsTakenInTheNextCycle)
{
    WholeCycleRig rig;
    for (int day = 1; day <= 30; ++day)
        for (const char* name : {"1_processado5.pdf", "loja_produtos_processado4.txt", "55_processado1.alm"})
            rig.source.write(QStringLiteral("2025/11/%1/%2").arg(day, 2, 10, QLatin1Char('0')).arg(name));
    rig.cycle.TimerTimer(rig.window);
    rig.cycle.TimerTimer(rig.window);
    EXPECT_EQ(rig.finder.foldersRead(), 0);
    EXPECT_TRUE(rig.entries().isEmpty());

    const QString alm = rig.source.write("2025/11/17/novo.alm", "ALM\r\nC1\r\nProduto\r\nSKU-1\r\nAzul\r\n");
    rig.cycle.TimerTimer(rig.window);
    ASSERT_FALSE(rig.entries().isEmpty());
    EXPECT_EQ(rig.entries().first(), "Arquivo processado -------> " + rig.source.filePath("2025/11/17/novo_processado17.alm"));
    EXPECT_TRUE(rig.source.exists("2025/11/17/novo_processado17.alm"));
}

} // namespace
