// Thousands of cycles with files flowing through the printer double: memory grows no more than
// the print log's entries account for, and no file descriptor is left open.
#include "support/SampleFiles.h"
#include "support/WholeCycleRig.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true; // freed memory sits in quarantine: the resident size says nothing
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

int openDescriptors()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

QByteArray almRow(int cycle)
{
    QByteArray bytes;
    for (int label = 1; label <= 3; ++label)
        bytes += "ALM\r\n789" + QByteArray::number(cycle * 10 + label) + "\r\nProduto de teste\r\nSKU-" +
                 QByteArray::number(label) + "\r\nAzul\r\n";
    return bytes;
}

} // namespace

TEST(Soak, ThousandsOfCyclesKeepMemoryAndDescriptors)
{
    if (residentKiB() == 0)
        GTEST_SKIP() << "no /proc on this system";
    WholeCycleRig rig;
    auto runCycles = [&rig](int from, int to) {
        for (int cycle = from; cycle < to; ++cycle) {
            rig.source.write(QStringLiteral("lote/%1.alm").arg(cycle), almRow(cycle));
            rig.settle();
            rig.cycle.TimerTimer(rig.window);
            rig.printers.pages.clear(); // the printer prints; it keeps nothing
        }
    };
    runCycles(0, 200); // allocator and caches settle
    const qint64 before = residentKiB();
    const int descriptors = openDescriptors();
    const int entriesBefore = rig.log.count();

    const int cycles = kSanitized ? 300 : 2000;
    runCycles(200, 200 + cycles);

    EXPECT_EQ(rig.printers.ended, 200 + cycles);
    EXPECT_EQ(openDescriptors(), descriptors);
    const int newEntries = rig.log.count() - entriesBefore;
    EXPECT_EQ(newEntries, 2 * cycles);
    if (kSanitized)
        return;
    // Each entry holds a path of about 100 characters; allow 1 KiB an entry, plus slack.
    const qint64 allowance = newEntries + 2048;
    EXPECT_LT(residentKiB() - before, allowance)
        << "grew from " << before << " KiB to " << residentKiB() << " KiB over " << newEntries << " new entries";
}
