#include "cycle/ProcessingCycle.h"
#include "cycle/SharedWalk.h"
#include "cycle/TreeSearch.h"
#include "platform/FolderTimeTrust.h"
#include "support/Doubles.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <functional>
#include <random>

namespace {

// Walks through the shared walk, counting how often the tree is really walked; with notices, the
// system tells of files closed after writing, as in the program.
class CountingWalk : public FileFinder
{
public:
    explicit CountingWalk(bool notices)
        : owned(notices ? std::make_unique<SharedWalk>(clock, trust) : std::make_unique<SharedWalk>())
    {
    }
    FakeClock clock;
    SystemFolderTimeTrust trust;
    std::unique_ptr<SharedWalk> owned;
    SharedWalk& shared = *owned;
    int walks = 0;
    SearchResult find(const QString& folder, const QStringList& masks) override
    {
        const int before = shared.walks();
        SearchResult result = shared.find(folder, masks);
        walks += shared.walks() - before;
        return result;
    }
    void treeMayHaveChanged() override { shared.treeMayHaveChanged(); }
    QSet<QString> takeClosedFiles() override { return shared.takeClosedFiles(); }
};

class ActingStage : public Stage
{
public:
    std::function<void(const QStringList&)> act = [](const QStringList&) {};
    QList<QStringList> received;
    End run(const QStringList& paths, const CycleInputs&) override
    {
        received << paths;
        act(paths);
        return End::Completed;
    }
};

struct WalkBench
{
    TempTree source;
    TempTree destination;
    Settings settings;
    FakeCycleWindow window;
    CountingWalk finder;
    ActingStage labelPdf, fullProduto, fullProducto, alm, sgc, a4, coupons, shipping;
    FakeClock clock;
    ProcessingCycle cycle{settings, window, finder, clock,
                          CycleStages{labelPdf, fullProduto, fullProducto, alm, sgc, a4, coupons, shipping}};

    // notices: the program's walk, which also leaves handled files out; else every file is listed.
    explicit WalkBench(bool notices = true) : finder(notices)
    {
        window.selectTwoPrinters();
        window.origem = settings.ORIGEM = source.path();
        window.destino = settings.DESTINO = destination.path();
        settings.EXTENSOES[0] = "*etiqueta*";
        settings.EXTENSOES[1] = "*boleto*";
        settings.EXTENSOES_COUNT = 2;
        settings.EXTENSOES2[0] = "*envio*";
        settings.EXTENSOES2_COUNT = 1;
        finder.shared.find(source.path(), {}); // watching, as the program is, before files come
    }
};

} // namespace

TEST(SharedWalk, FindsWhatAFreshWalkFindsInTheSameOrder)
{
    TempTree tree;
    for (const char* name : {"a_labels.pdf", "sub/b_LABELS.PDF", "sub/deep/c_labels.pdf", "loja_produtos.txt",
                             "x.alm", "sub/y.ALM", "z_processado3.alm", "boleto.pdf", "sub/boleto.processado9.pdf"})
        tree.write(name);
    SharedWalk shared;
    for (const QString mask : {"*_labels.pdf", "*produto*.txt", "*.alm", "*boleto*.pdf", "*.ALM;*_labels.pdf"}) {
        const QStringList fresh = TreeSearch().find(tree.path(), {mask}).found;
        const QStringList reused = shared.find(tree.path(), {mask}).found;
        EXPECT_EQ(reused, fresh) << mask.toStdString();
        EXPECT_FALSE(fresh.isEmpty());
    }
    EXPECT_EQ(shared.walks(), 1);
}

TEST(SharedWalk, AnIdleCycleOverHandledFilesWalksOnce)
{
    WalkBench b(false);
    for (const char* name : {"1_processado5.pdf", "loja_produtos_processado4.txt", "55_processado1.alm",
                             "9_processado2.sgc", "boleto.processado7.pdf", "envio.processado8.pdf"})
        b.source.write(QStringLiteral("2025/") + name);
    b.cycle.TimerTimer(b.window);
    b.cycle.TimerTimer(b.window);
    EXPECT_EQ(b.finder.walks, 2);
    EXPECT_EQ(b.alm.received.last().size(), 1); // found, and left to the stage to skip
}

TEST(SharedWalk, WalksAgainAfterAStageHandledAFileSoItsOutputIsFoundInTheSameCycle)
{
    WalkBench b;
    b.source.write("123_labels.pdf", "dados");
    b.labelPdf.act = [&b](const QStringList& paths) {
        for (const QString& path : paths) {
            QFile::rename(path, b.source.filePath("123_processado17.pdf"));
            b.source.write("123_etiqueta.pdf", "dados");
        }
    };
    b.cycle.TimerTimer(b.window);
    // Once at the start, again after the label stage, again after the A4 stage got the half.
    EXPECT_EQ(b.finder.walks, 3);
    ASSERT_EQ(b.a4.received.size(), 1);
    EXPECT_EQ(b.a4.received.first(), QStringList{QDir::toNativeSeparators(b.source.filePath("123_etiqueta.pdf"))});
}

// The usual list holds handled files and a new one, here last: the new one alone makes the
// listing stale, so what its stage wrote is found by the next search.
TEST(SharedWalk, AListOfHandledFilesAndANewOneWalksAgainAfterItsStage)
{
    WalkBench b;
    b.source.write("55_processado1.alm");
    b.source.write("56.alm", "dados");
    b.alm.act = [&b](const QStringList&) {
        QFile::rename(b.source.filePath("56.alm"), b.source.filePath("56_processado2.alm"));
        b.source.write("9.sgc", "dados");
    };
    b.cycle.TimerTimer(b.window);
    // Once at the start, again after the ALM stage, again after the SGC stage got the new file.
    EXPECT_EQ(b.finder.walks, 3);
    ASSERT_EQ(b.sgc.received.size(), 1);
    EXPECT_EQ(b.sgc.received.first(), QStringList{QDir::toNativeSeparators(b.source.filePath("9.sgc"))});
}

namespace {

// The order a sorted search must give: every mask's matches from a walk per search, one mask
// after another, sorted by their case-folded paths.
QStringList sortedByFreshWalks(const QString& root, const QStringList& masks)
{
    QStringList expected = TreeSearch().find(root, masks).found;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString& a, const QString& b) { return a.toCaseFolded() < b.toCaseFolded(); });
    return expected;
}

} // namespace

TEST(SharedWalk, SortsLikeCaseFoldedPathsAcrossFoldersAndRepeatsWhatTwoMasksMatch)
{
    TempTree tree;
    // Names that sort between a folder's path and its subfolders' ("b.pdf" against "b/..."),
    // folders whose names differ only in case, and letters outside ASCII.
    for (const char* name : {"a.pdf", "b/x.pdf", "B.pdf", "b.pdf", "b-/x.pdf", "b0.pdf", "a b/x.pdf", "a/b.pdf",
                             "A/c.pdf", "A/B.pdf", "a/B/a.pdf", "é.pdf", "É/x.pdf", "z.pdf", "_x.pdf", "b/x.pdf.pdf",
                             "Boleto.pdf", "nota boleto.pdf"})
        tree.write(QString::fromUtf8(name));
    SharedWalk shared;
    for (const QStringList& masks : {QStringList{"*.pdf"}, QStringList{"*b*", "*.pdf"}, QStringList{"*boleto*;*nota*"},
                                    QStringList{"*x*", "*X*", "*"}}) {
        const QStringList sorted = shared.findSorted(tree.path(), masks).found;
        EXPECT_EQ(sorted, sortedByFreshWalks(tree.path(), masks)) << masks.join(' ').toStdString();
    }
    EXPECT_EQ(shared.walks(), 1);
}

TEST(SharedWalk, SortsARandomTreeLikeCaseFoldedPaths)
{
    TempTree tree;
    const QStringList parts{"a", "A", "b", "B", "a-", "a0", "ab", "é", "É", "x y"};
    std::mt19937 random(20261213);
    for (int file = 0; file < 300; ++file) {
        QStringList path;
        const int depth = int(random() % 4);
        for (int level = 0; level <= depth; ++level)
            path << parts[qsizetype(random() % parts.size())] + parts[qsizetype(random() % parts.size())];
        if (!QFileInfo(tree.filePath(path.join('/'))).isDir())
            tree.write(path.join('/') + ".pdf");
    }
    SharedWalk shared;
    const QStringList masks{"*a*", "*.pdf"};
    const QStringList sorted = shared.findSorted(tree.path(), masks).found;
    EXPECT_GT(sorted.size(), 300);
    EXPECT_EQ(sorted, sortedByFreshWalks(tree.path(), masks));
}
