#include "documents/CouponStage.h"
#include "support/DocumentRig.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct CouponRig : DocumentRig
{
    CouponStage stage{log, random, programs, window, progress};

    explicit CouponRig(std::chrono::milliseconds programBound = ProgramLauncher::kDefaultBound)
        : DocumentRig(programBound)
    {
        settings.PRN = QStringLiteral("Zebra \"ZD220\" Envios");
    }
};

} // namespace

TEST(CouponStage, HandsEachCouponUnderItsNewNameToTheSpoolerThenDeletesItAndHides)
{
    CouponRig rig;
    const QString first = rig.source.write("Cupons \"loja\"/1 a.cup", "cupom 1");
    const QString second = rig.source.write("sub/2.CUP", "cupom 2");
    const QString firstNew = rig.source.filePath("Cupons \"loja\"/1 a_processado17.cup");
    const QString secondNew = rig.source.filePath("sub/2_processado17.cup");

    EXPECT_EQ(rig.stage.run({first, second}, rig.inputs()), Stage::End::Completed);

    const QList<QStringList> expected{
        {"spool.exe", firstNew, "Zebra \"ZD220\" Envios"},
        {"spool.exe", secondNew, "Zebra \"ZD220\" Envios"},
    };
    EXPECT_EQ(rig.calls(), expected);
    // The spooler found each coupon under its new name, whole: it is deleted only afterwards.
    using Seen = QMap<QString, QByteArray>;
    EXPECT_EQ(rig.fakes.filesSeen(), QList<Seen>({Seen{{firstNew, "cupom 1"}}, Seen{{secondNew, "cupom 2"}}}));
    EXPECT_EQ(
        rig.entries(),
        QStringList({"Arquivo processado -------> " + firstNew, "--- Cupom ALMOXARIFADO --> " + first,
                     "Arquivo processado -------> " + secondNew, "--- Cupom ALMOXARIFADO --> " + second}));
    EXPECT_TRUE(rig.source.files().isEmpty()) << "spooled coupons are deleted";
    EXPECT_EQ(rig.window.windowEvents, QStringList({"hidden", "hidden"}));
}

// A coupon that vanished after the search cannot be given its new name: the spooler is not
// handed a name that does not exist, and nothing is logged as processed.
TEST(CouponStage, SkipsHandledPathsAndDoesNotSpoolAVanishedCoupon)
{
    CouponRig rig;
    const QString handled = rig.source.write("processado/3.cup");
    const QString vanished = rig.source.filePath("4.cup");

    EXPECT_EQ(rig.stage.run({handled, vanished}, rig.inputs()), Stage::End::Completed);

    EXPECT_TRUE(rig.calls().isEmpty());
    EXPECT_EQ(rig.entries(), QStringList{vanished + " ERRO AO RENOMEAR O ARQUIVO"});
    EXPECT_TRUE(rig.source.exists("processado/3.cup"));
}

// The coupon keeps its new name, so it is neither lost nor spooled again; the stage ends.
TEST(CouponStage, SpoolerThatCannotRunOrFailsKeepsTheCouponAndEndsTheStage)
{
    const QString error = " ERRO AO IMPRIMIR CUPOM DO QUONDEX ALMOXARIFADO";
    const struct
    {
        const char* name;
        std::function<void(CouponRig&)> arrange;
        QString errorText;
    } cases[] = {
        {"spooler missing", [](CouponRig& r) { QFile::remove(QDir(r.fakes.folder()).filePath("spool.exe")); },
         error},
        {"spooler exits 1", [](CouponRig& r) { r.fakes.setExitCode("spool.exe", 1); }, error},
        {"spooler hangs", [](CouponRig& r) { r.fakes.hangOnCallWith("/1_"); }, error + " (NÃO TERMINOU A TEMPO)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CouponRig rig(std::chrono::milliseconds(500));
        c.arrange(rig);
        const QString first = rig.source.write("1.cup", "cupom 1");
        const QString second = rig.source.write("2.cup", "cupom 2");

        EXPECT_EQ(rig.stage.run({first, second}, rig.inputs()), Stage::End::Failed);

        EXPECT_EQ(rig.entries(), QStringList({first + c.errorText}));
        EXPECT_EQ(rig.source.files(), QStringList({"1_processado17.cup", "2.cup"}));
        EXPECT_EQ(rig.source.read("1_processado17.cup"), "cupom 1");
        EXPECT_TRUE(rig.window.windowEvents.isEmpty());
    }
}
