// A file's claim: one rename of the file system that never replaces and never copies, so that of
// two stations on one folder exactly one takes each file.
#include "cycle/FileClaims.h"
#include "platform/SystemRandom.h"
#include "support/TempTree.h"

#include <QDir>
#include <deque>
#include <gtest/gtest.h>
#include <thread>

#ifdef Q_OS_UNIX
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// Draws the given numbers in turn, then the last one again.
class ListedRandom : public Random
{
public:
    explicit ListedRandom(std::deque<quint32> numbers) : m_numbers(std::move(numbers)) {}
    void reseed() override {}
    quint32 drawNameNumber() override
    {
        const quint32 drawn = m_numbers.front();
        if (m_numbers.size() > 1)
            m_numbers.pop_front();
        return drawn;
    }
    quint64 drawTempNumber() override { return 0; }

private:
    std::deque<quint32> m_numbers;
};

} // namespace

TEST(FileClaims, ClaimsRenameInPlaceNeverReplaceAndSkipWhatIsGone)
{
    TempTree tree;
    const QString boleto = tree.write("boleto.pdf", "novo");
    // An earlier document's new name, drawn again: it must never be replaced.
    tree.write("boleto.processado7.pdf", "antigo");
    ListedRandom random({7, 8});
    TempTree state;
    Journal journal(state.filePath(Journal::kFileName));
    FileClaims claims(random, journal);

    const FileClaims::Claim claim = claims.claim(boleto, FileKind::A4Document);
    EXPECT_EQ(claim.result, FileClaims::Result::Claimed);
    EXPECT_EQ(claim.newName, tree.filePath("boleto.processado8.pdf"));
    EXPECT_EQ(tree.files(), QStringList({"boleto.processado7.pdf", "boleto.processado8.pdf"}));
    EXPECT_EQ(tree.read("boleto.processado7.pdf"), "antigo");
    EXPECT_EQ(tree.read("boleto.processado8.pdf"), "novo");
    EXPECT_TRUE(claims.claimedHere(boleto));

    const FileClaims::Claim again = claims.claim(boleto, FileKind::A4Document);
    EXPECT_EQ(again.result, FileClaims::Result::Gone);
    EXPECT_TRUE(again.newName.isEmpty());
    EXPECT_FALSE(claims.claimedHere(tree.filePath("outro.pdf")));
}

// Given back, the file has its found name again; a new download that took that name meanwhile
// is never replaced, and the claimed file keeps its new name.
TEST(FileClaims, ReleaseGivesTheNameBackUnlessANewFileTookIt)
{
    TempTree tree;
    ListedRandom random({5});
    TempTree state;
    Journal journal(state.filePath(Journal::kFileName));
    FileClaims claims(random, journal);
    const QString path = tree.write("123_labels.pdf", "pedido 1");

    FileClaims::Claim claim = claims.claim(path, FileKind::LabelPdf);
    ASSERT_EQ(claim.result, FileClaims::Result::Claimed);
    EXPECT_TRUE(claims.release(path, claim.newName));
    EXPECT_EQ(tree.files(), QStringList{"123_labels.pdf"});
    EXPECT_FALSE(claims.claimedHere(path));

    claim = claims.claim(path, FileKind::LabelPdf);
    ASSERT_EQ(claim.result, FileClaims::Result::Claimed);
    tree.write("123_labels.pdf", "pedido 2");
    EXPECT_FALSE(claims.release(path, claim.newName));
    EXPECT_EQ(tree.read("123_labels.pdf"), "pedido 2");
    EXPECT_EQ(tree.read("123_processado5.pdf"), "pedido 1");
}

// Two stations claim the same files at the same moment: each file is taken exactly once, and
// nothing is lost or copied.
TEST(FileClaims, TwoStationsOnOneFolderTakeEachFileExactlyOnce)
{
    TempTree tree;
    constexpr int kFiles = 300;
    QStringList paths;
    for (int i = 0; i < kFiles; ++i)
        paths << tree.write(QStringLiteral("doc %1.pdf").arg(i), QByteArray::number(i));

    struct Station
    {
        explicit Station(quint32 number) : random({number}) {}
        ListedRandom random;
        TempTree state;
        Journal journal{state.filePath(Journal::kFileName)};
        FileClaims claims{random, journal};
        QStringList taken;
    };
    Station first(1);
    Station second(2);
    auto work = [&paths](Station& station) {
        for (const QString& path : paths) {
            const FileClaims::Claim claim = station.claims.claim(path, FileKind::A4Document);
            if (claim.result == FileClaims::Result::Claimed)
                station.taken << claim.newName;
            else
                EXPECT_EQ(claim.result, FileClaims::Result::Gone) << path.toStdString();
        }
    };
    std::thread a(work, std::ref(first));
    std::thread b(work, std::ref(second));
    a.join();
    b.join();

    EXPECT_EQ(first.taken.size() + second.taken.size(), kFiles);
    const QStringList left = tree.files();
    EXPECT_EQ(left.size(), kFiles);
    for (int i = 0; i < kFiles; ++i) {
        const bool byFirst = left.contains(QStringLiteral("doc %1.processado1.pdf").arg(i));
        const bool bySecond = left.contains(QStringLiteral("doc %1.processado2.pdf").arg(i));
        EXPECT_NE(byFirst, bySecond) << i;
        EXPECT_EQ(tree.read(QStringLiteral("doc %1.processado%2.pdf").arg(i).arg(byFirst ? 1 : 2)),
                  QByteArray::number(i));
    }
}

// Two copies on one shared folder are woken by the same change and reseed within the same tick.
// Drawing the same number, the slower one would find the file gone from its found name and
// under the very new name it meant to give it, and take the other's claim for its own rename
// whose answer a share lost: both would print it. Their seeds differ by process and machine.
TEST(SystemRandom, CopiesReseedingInTheSameTickGetSeedsOfTheirOwn)
{
    constexpr std::int64_t tick = 86'400'123;
    const std::uint64_t here = SystemRandom::seedOf(tick, 4242, 77);
    EXPECT_EQ(here, SystemRandom::seedOf(tick, 4242, 77)) << "one copy: the same tick, the same number";
    EXPECT_NE(here, SystemRandom::seedOf(tick, 4243, 77)) << "another copy on this machine";
    EXPECT_NE(here, SystemRandom::seedOf(tick, 4242, 78)) << "a copy with the same number on another machine";
}

#ifdef Q_OS_UNIX
// The same, from two real processes of this machine reseeding at one tick: the name each draws.
TEST(SystemRandom, TwoProcessesReseedingInTheSameTickDrawNamesOfTheirOwn)
{
    constexpr std::int64_t tick = 86'400'123;
    SystemRandom here;
    here.reseedAt(tick);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SystemRandom there;
        there.reseedAt(tick);
        const quint32 drawn = there.drawNameNumber();
        const bool written = ::write(pipeEnds[1], &drawn, sizeof drawn) == sizeof drawn;
        ::_exit(written ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    quint32 drawnThere = 0;
    const ssize_t got = ::read(pipeEnds[0], &drawnThere, sizeof drawnThere);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof drawnThere));
    EXPECT_NE(here.drawNameNumber(), drawnThere);
}
#endif
