// Files another program is still writing wait for a later cycle, with no log entry and no new
// name; once complete they are handled as any other.
#include "cycle/WriteSettling.h"
#include "support/GhostscriptName.h"
#include "support/TempTree.h"
#include "support/WholeCycleRig.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <utility>

using namespace std::chrono_literals;

namespace {

const QDateTime kNow = QDateTime::currentDateTimeUtc();

// As a share whose clock lags an hour sets it, whatever the machine's clock says.
void setModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

void append(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(bytes);
}

QByteArray almRecord(int number)
{
    return "ALM\r\nC" + QByteArray::number(number) + "\r\nProduto\r\nSKU-" + QByteArray::number(number) +
           "\r\nAzul\r\n";
}

// Tells of the files a test names as closed after writing, as the system would.
struct TellingFinder : FileFinder
{
    QSet<QString> closed;
    SearchResult find(const QString&, const QStringList&) override { return {}; }
    QSet<QString> takeClosedFiles() override { return std::exchange(closed, {}); }
};

// Looks at files as a cycle's stage list holds them, at the program's clock.
struct Looks
{
    TempTree tree;
    FakeClock clock;
    TellingFinder finder;
    WriteSettling settling{clock, finder};

    Looks() { clock.at = kNow; }

    // The names, of those given, a look now takes.
    QStringList take(const QStringList& names)
    {
        QStringList paths;
        for (const QString& name : names)
            paths << tree.filePath(name);
        settling.keepSettled(paths);
        QStringList taken;
        for (const QString& path : paths)
            taken << QFileInfo(path).fileName();
        return taken;
    }
    bool takes(const QString& name) { return take({name}) == QStringList{name}; }
    void wait(std::chrono::milliseconds span) { clock.at = clock.at->addMSecs(span.count()); }
};

// Holds the file open for writing in another process until it is ended.
class Holder
{
public:
    explicit Holder(const QString& path)
    {
        m_shell.start(
            QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("exec 3>>\"$0\"; echo aberto; exec sleep 60"), path});
        m_ready = m_shell.waitForReadyRead(10000);
    }
    ~Holder() { close(); }
    bool ready() const { return m_ready; }
    void close()
    {
        m_shell.kill();
        m_shell.waitForFinished();
    }

private:
    QProcess m_shell;
    bool m_ready = false;
};

} // namespace

TEST(WriteSettling, AFileIsTakenOnceItStayedUnchangedForTwoSecondsOfTheProgramsClock)
{
    Looks looks;
    const QString path = looks.tree.write("nota.pdf", "dados");
    setModified(path, kNow.addSecs(-3600)); // its own time says nothing
    EXPECT_FALSE(looks.takes("nota.pdf"));
    looks.wait(1500ms);
    EXPECT_FALSE(looks.takes("nota.pdf"));
    append(path, " mais");
    setModified(path, kNow.addSecs(-3600));
    looks.wait(1000ms); // 2.5 s after the first look, but changed since the last
    EXPECT_FALSE(looks.takes("nota.pdf"));
    looks.wait(1999ms);
    EXPECT_FALSE(looks.takes("nota.pdf"));
    looks.wait(1ms);
    EXPECT_TRUE(looks.takes("nota.pdf"));
    looks.wait(3000ms);
    EXPECT_TRUE(looks.takes("nota.pdf")) << "a file left where it was is taken again at the next cycle";

    // A clock set back an hour holds no file for that hour.
    looks.tree.write("outra.pdf", "dados");
    EXPECT_FALSE(looks.takes("outra.pdf"));
    looks.wait(-3600s);
    EXPECT_FALSE(looks.takes("outra.pdf"));
    looks.wait(2s);
    EXPECT_TRUE(looks.takes("outra.pdf"));
}

TEST(WriteSettling, AFileToldClosedIsTakenAtTheFirstLookUnlessEmptyOrStillOpenElsewhere)
{
    Looks looks;
    const QString path = looks.tree.write("nota.pdf", "dados");
    const QString empty = looks.tree.write("vazio.pdf");
    looks.finder.closed = {path, empty};
    EXPECT_EQ(looks.take({"nota.pdf", "vazio.pdf"}), QStringList{"nota.pdf"});

    // A browser's placeholder is closed long before the download ends.
    looks.wait(9999ms);
    EXPECT_FALSE(looks.takes("vazio.pdf"));
    looks.wait(1ms);
    EXPECT_TRUE(looks.takes("vazio.pdf"));

#ifdef Q_OS_LINUX
    // One writer closed it, another still writes to it.
    const QString shared = looks.tree.write("compartilhado.alm", almRecord(1));
    Holder holder(shared);
    ASSERT_TRUE(holder.ready());
    looks.finder.closed = {shared};
    EXPECT_FALSE(looks.takes("compartilhado.alm"));
    looks.wait(5s);
    EXPECT_FALSE(looks.takes("compartilhado.alm"));
    holder.close();
    EXPECT_TRUE(looks.takes("compartilhado.alm"));
#endif
}

TEST(WriteSettling, APartialDownloadBesideHoldsTheFileUntilItWasLeftAloneForTenMinutes)
{
    Looks looks;
    looks.tree.write("123_labels.pdf");
    looks.tree.write("boleto.pdf", "%PDF");
    const QString crdownload = looks.tree.write("boleto.pdf.crdownload", "%PDF meio");
    looks.tree.write("123_labels.pdf.part", "%PDF meio");
    looks.finder.closed = {looks.tree.filePath("boleto.pdf")};
    const QStringList both{"123_labels.pdf", "boleto.pdf"};
    EXPECT_TRUE(looks.take(both).isEmpty());
    looks.wait(5min);
    append(crdownload, " e mais"); // this download still runs
    EXPECT_TRUE(looks.take(both).isEmpty());
    looks.wait(5min - 1ms);
    EXPECT_TRUE(looks.take(both).isEmpty());
    looks.wait(1ms);
    EXPECT_EQ(looks.take(both), QStringList{"123_labels.pdf"})
        << "a browser that crashed left its .part behind";
    looks.wait(5min);
    EXPECT_EQ(looks.take(both), both);
}

TEST(WriteSettling, HandledAndVanishedFilesPassAndOnlyFilesToHandleCount)
{
    Looks looks;
    const QString handled = looks.tree.write("nota_processado3.pdf", "dados");
    const QString gone = looks.tree.filePath("sumiu.pdf");
    const QString writing = looks.tree.write("nova.pdf", "dados");
    QStringList paths{handled, writing};
    EXPECT_FALSE(looks.settling.keepSettled(paths));
    EXPECT_EQ(paths, QStringList{handled});
    paths = {gone, writing};
    EXPECT_TRUE(looks.settling.keepSettled(paths)) << "the stage reports the file that vanished";
    EXPECT_EQ(paths, QStringList{gone});
}

TEST(WriteSettling, AFileNotLookedAtForAMinuteIsForgotten)
{
    Looks looks;
    looks.tree.write("a.pdf", "dados");
    looks.tree.write("b.pdf", "dados");
    looks.take({"a.pdf", "b.pdf"});
    looks.wait(2s);
    EXPECT_EQ(looks.take({"a.pdf", "b.pdf"}), QStringList({"a.pdf", "b.pdf"}));
    for (int cycle = 0; cycle < 20; ++cycle) { // a.pdf no longer found
        looks.wait(3s);
        looks.take({"b.pdf"});
    }
    EXPECT_FALSE(looks.takes("a.pdf")) << "what was seen of it a minute ago is no longer kept";
    EXPECT_TRUE(looks.takes("b.pdf"));
}

// A share's clock lags an hour: a file written there slowly has an old time from its first line
// on. It is taken once it stopped changing for 2 s of the program's clock, whole.
TEST(WriteSettling, AFileWrittenSlowlyOnAShareWithALaggingClockIsPrintedWholeOnce)
{
    WholeCycleRig rig;
    rig.finder.useFolderWatch(false); // a share tells of no change
    rig.clock.at = kNow;
    const QString path = rig.source.filePath("55.alm");
    for (int record = 1; record <= 3; ++record) {
        append(path, almRecord(record));
        setModified(path, QDateTime::currentDateTimeUtc().addSecs(-3600));
        rig.cycle.TimerTimer(rig.window);
        EXPECT_TRUE(rig.entries().isEmpty()) << "after record " << record;
        rig.clock.advance(3s);
    }
    for (int cycle = 0; cycle < 3; ++cycle) {
        rig.cycle.TimerTimer(rig.window);
        rig.clock.advance(3s);
    }
    EXPECT_EQ(rig.entries(),
              QStringList({"Arquivo processado -------> " + rig.source.shownPath("55_processado17.alm"),
                           "--- Etiquetas ALMOXARIFADO> " + rig.source.shownPath("55.alm") +
                               " - Etiquetas impressas: 3"}));
    ASSERT_EQ(rig.printers.pages.size(), 1);
    EXPECT_EQ(rig.printers.pages.first().images.size(), 3);
}

#ifdef Q_OS_LINUX
// A program that keeps the file open, writes a line, pauses longer than 2 s and writes on: the
// file waits until the program closes it, with or without notices from the system.
TEST(WriteSettling, AFileKeptOpenByAWriterThatPausesWaitsUntilItIsClosed)
{
    for (const bool notices : {true, false}) {
        SCOPED_TRACE(notices ? "with notices" : "without notices");
        WholeCycleRig rig;
        rig.finder.useFolderWatch(notices);
        rig.clock.at = kNow;
        const QString path = rig.source.filePath("55.alm");
        QProcess writer; // writes each line it reads into the file, which it holds open
        writer.start(
            QStringLiteral("sh"),
            {QStringLiteral("-c"),
             QStringLiteral("exec 3>>\"$0\"; while IFS= read -r line; do printf '%s\\r\\n' \"$line\" >&3; "
                            "done"),
             path});
        ASSERT_TRUE(writer.waitForStarted());
        QByteArray first = almRecord(1);
        writer.write(first.replace("\r\n", "\n"));
        ASSERT_TRUE(writer.waitForBytesWritten());
        for (int waited = 0; QFileInfo(path).size() < almRecord(1).size() && waited < 10000; waited += 10)
            QThread::msleep(10);
        ASSERT_EQ(QFileInfo(path).size(), almRecord(1).size());
        for (int cycle = 0; cycle < 4; ++cycle) {
            rig.cycle.TimerTimer(rig.window);
            rig.clock.advance(3s);
        }
        EXPECT_TRUE(rig.entries().isEmpty());

        QByteArray rest = almRecord(2) + almRecord(3);
        writer.write(rest.replace("\r\n", "\n"));
        ASSERT_TRUE(writer.waitForBytesWritten());
        writer.closeWriteChannel();
        ASSERT_TRUE(writer.waitForFinished());
        rig.cycle.TimerTimer(rig.window);
        if (!notices) { // the second look
            rig.clock.advance(3s);
            rig.cycle.TimerTimer(rig.window);
        }
        EXPECT_EQ(rig.entries(),
                  QStringList({"Arquivo processado -------> " + rig.source.filePath("55_processado17.alm"),
                               "--- Etiquetas ALMOXARIFADO> " + path + " - Etiquetas impressas: 3"}));
    }
}
#endif

// Written and closed where the system tells: taken at the first look. Where it does not: at
// the first look 2 s later.
TEST(WriteSettling, AFileClosedAfterWritingIsTakenAtOnceWhereTheSystemTellsOfIt)
{
    for (const bool notices : {true, false}) {
        SCOPED_TRACE(notices ? "with notices" : "without notices");
        WholeCycleRig rig;
        rig.finder.useFolderWatch(notices);
        rig.clock.at = kNow;
        rig.cycle.TimerTimer(rig.window); // the program running before the file comes
        rig.source.write("55.alm", almRecord(1));
        rig.cycle.TimerTimer(rig.window);
        if (!notices) {
            EXPECT_TRUE(rig.entries().isEmpty());
            rig.clock.advance(1s);
            rig.cycle.TimerTimer(rig.window);
            EXPECT_TRUE(rig.entries().isEmpty());
            rig.clock.advance(1s);
            rig.cycle.TimerTimer(rig.window);
        }
        ASSERT_FALSE(rig.entries().isEmpty());
        EXPECT_EQ(rig.entries().first(),
                  "Arquivo processado -------> " + rig.source.filePath("55_processado17.alm"));
        ASSERT_EQ(rig.printers.pages.size(), 1);
        EXPECT_EQ(rig.printers.pages.first().images.size(), 1);
        EXPECT_EQ(rig.source.files(), QStringList{"55_processado17.alm"});
    }
}

// A file moved in whole from another folder (a download finished elsewhere) is told by the
// system as well, and taken at the first look.
TEST(WriteSettling, AFileMovedInFromAnotherFolderIsTakenAtOnce)
{
    WholeCycleRig rig;
    rig.clock.at = kNow;
    rig.cycle.TimerTimer(rig.window);
    TempTree elsewhere;
    const QString written = elsewhere.write("55.alm", almRecord(1));
    ASSERT_TRUE(QFile::rename(written, rig.source.filePath("55.alm")));
    rig.cycle.TimerTimer(rig.window);
    EXPECT_EQ(rig.entries().value(0),
              "Arquivo processado -------> " + rig.source.filePath("55_processado17.alm"));
}

// A browser leaves an empty file of the final name while "<name>.part" grows, then renames
// the partial file over it: the label file is cropped once, when the real one is there.
TEST(WriteSettling, ABrowserDownloadIsCroppedOnceWhenItIsComplete)
{
    WholeCycleRig rig;
    rig.clock.at = kNow;
    const QString path = rig.source.write("123_labels.pdf");
    const QString partial = rig.source.write("123_labels.pdf.part", "%PDF meio");
    for (int cycle = 0; cycle < 5; ++cycle) {
        rig.cycle.TimerTimer(rig.window);
        rig.clock.advance(3s);
    }
    EXPECT_TRUE(rig.calls().isEmpty());
    EXPECT_TRUE(rig.entries().isEmpty());

    QFile::remove(path);
    ASSERT_TRUE(QFile::rename(partial, path));
    rig.cycle.TimerTimer(rig.window);
    EXPECT_EQ(rig.programsCalled(),
              QStringList({kGhostscript, kGhostscript, kGhostscript, "sumatra.exe", "sumatra.exe"}));
    ASSERT_FALSE(rig.entries().isEmpty());
    EXPECT_EQ(rig.entries().first(),
              "Arquivo processado -------> " + rig.source.shownPath("123_processado17.pdf"));
}

// An empty ALM file that stays empty is handled once it stayed so for ten seconds: it prints
// nothing.
TEST(WriteSettling, AnEmptyFileLeftAloneIsHandledAsAnyOther)
{
    WholeCycleRig rig;
    rig.clock.at = kNow;
    rig.source.write("vazio.alm");
    rig.cycle.TimerTimer(rig.window);
    rig.clock.advance(9s);
    rig.cycle.TimerTimer(rig.window);
    EXPECT_EQ(rig.source.files(), QStringList{"vazio.alm"});
    rig.clock.advance(1s);
    rig.cycle.TimerTimer(rig.window);

    EXPECT_EQ(rig.source.files(), QStringList{"vazio_processado17.alm"});
    EXPECT_EQ(rig.entries().first(),
              "Arquivo processado -------> " + rig.source.shownPath("vazio_processado17.alm"));
    EXPECT_TRUE(rig.printers.pages.isEmpty());
}
