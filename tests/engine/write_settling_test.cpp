// Files another program is still writing wait for a later cycle, with no log entry and no new
// name; once settled they are handled as any other.
#include "cycle/WriteSettling.h"
#include "support/TempTree.h"
#include "support/WholeCycleRig.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QDateTime kNow = QDateTime::currentDateTimeUtc();

void setModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

QByteArray almRecord(int number)
{
    return "ALM\r\nC" + QByteArray::number(number) + "\r\nProduto\r\nSKU-" + QByteArray::number(number) +
           "\r\nAzul\r\n";
}

} // namespace

TEST(WriteSettling, AFileWaitsWhileItLooksUnfinished)
{
    const struct
    {
        const char* name;
        QByteArray bytes;
        qint64 ageMs; // negative: ahead of the clock
        const char* besideIt;
        bool waits;
    } cases[] = {
        {"written a second ago", "dados", 1000, nullptr, true},
        {"left alone for three seconds", "dados", 3000, nullptr, false},
        {"empty for five seconds", "", 5000, nullptr, true},
        {"empty for eleven seconds", "", 11000, nullptr, false},
        {"a download still running beside it", "", 60000, ".part", true},
        {"a browser's partial file beside it", "dados", 60000, ".crdownload", true},
        {"a second ahead of the clock", "dados", -1000, nullptr, true},
        {"an hour ahead of the clock", "dados", -3600 * 1000, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        const QString path = tree.write("nota.pdf", c.bytes);
        setModified(path, kNow.addMSecs(-c.ageMs));
        if (c.besideIt)
            tree.write(QStringLiteral("nota.pdf") + QLatin1String(c.besideIt), "x");
        EXPECT_EQ(WriteSettling::isStillBeingWritten(path, kNow), c.waits);
    }
    EXPECT_FALSE(WriteSettling::isStillBeingWritten(TempTree().filePath("sumiu.pdf"), kNow));
}

TEST(WriteSettling, AnAlmFileWrittenLineByLineIsTakenWholeOnceItSettled)
{
    WholeCycleRig rig;
    rig.clock.at = kNow;
    const QString path = rig.source.write("55.alm", almRecord(1));
    setModified(path, kNow.addMSecs(-500));

    rig.cycle.TimerTimer(rig.window);
    EXPECT_TRUE(rig.entries().isEmpty());
    EXPECT_EQ(rig.source.files(), QStringList{"55.alm"});

    rig.source.write("55.alm", almRecord(1) + almRecord(2) + almRecord(3));
    setModified(path, kNow.addMSecs(-2500));
    rig.cycle.TimerTimer(rig.window);
    EXPECT_EQ(rig.entries(), QStringList({"Arquivo processado -------> " + rig.source.filePath("55_processado17.alm"),
                                          "--- Etiquetas ALMOXARIFADO> " + path + " - Etiquetas impressas: 3"}));
    ASSERT_EQ(rig.printers.pages.size(), 1);
    EXPECT_EQ(rig.printers.pages.first().images.size(), 3);
}

// A browser leaves an empty file of the final name while "<name>.part" grows, then renames
// the partial file over it: the label file is cropped once, when the real one is there.
TEST(WriteSettling, ABrowserDownloadIsCroppedOnceWhenItIsComplete)
{
    WholeCycleRig rig;
    rig.clock.at = kNow;
    const QString path = rig.source.write("123_labels.pdf");
    setModified(path, kNow.addSecs(-30));
    const QString partial = rig.source.write("123_labels.pdf.part", "%PDF meio");
    setModified(partial, kNow.addSecs(-5));

    rig.cycle.TimerTimer(rig.window);
    EXPECT_TRUE(rig.calls().isEmpty());
    EXPECT_TRUE(rig.entries().isEmpty());

    QFile::remove(path);
    ASSERT_TRUE(QFile::rename(partial, path));
    rig.cycle.TimerTimer(rig.window);
    EXPECT_EQ(rig.programsCalled(), QStringList({"gs", "gs", "gs", "sumatra.exe", "sumatra.exe"}));
    ASSERT_FALSE(rig.entries().isEmpty());
    EXPECT_EQ(rig.entries().first(), "Arquivo processado -------> " + rig.source.filePath("123_processado17.pdf"));
}

// An empty ALM file that stays empty is handled once it is ten seconds old: it prints nothing.
TEST(WriteSettling, AnOldEmptyFileIsHandledAsAnyOther)
{
    WholeCycleRig rig;
    rig.clock.at = kNow;
    const QString path = rig.source.write("vazio.alm");
    setModified(path, kNow.addSecs(-11));

    rig.cycle.TimerTimer(rig.window);

    EXPECT_EQ(rig.source.files(), QStringList{"vazio_processado17.alm"});
    EXPECT_EQ(rig.entries().first(), "Arquivo processado -------> " + rig.source.filePath("vazio_processado17.alm"));
    EXPECT_TRUE(rig.printers.pages.isEmpty());
}
