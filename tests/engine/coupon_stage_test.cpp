#include "documents/CouponStage.h"
#include "support/AwkwardNames.h"
#include "support/DocumentRig.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct CouponRig : DocumentRig
{
    CouponStage stage{log, claims, programs, window, progress};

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
    const QString folder = "Cupons " + quoted("loja");
    const QString first = rig.source.write(folder + "/1 a.cup", "cupom 1");
    const QString second = rig.source.write("sub/2.CUP", "cupom 2");
    const QString firstNew = rig.source.filePath(folder + "/1 a_processado17.cup");
    const QString secondNew = rig.source.filePath("sub/2_processado17.cup");

    EXPECT_EQ(rig.stage.run({first, second}, rig.inputs()), Stage::End::Completed);

    const QList<QStringList> expected{
        {"spool.exe", firstNew, "Zebra \"ZD220\" Envios"},
        {"spool.exe", secondNew, "Zebra \"ZD220\" Envios"},
    };
    EXPECT_EQ(rig.calls(), expected);
    // The spooler found each coupon under its new name, whole: it is deleted only afterwards.
    using Seen = QMap<QString, QByteArray>;
    EXPECT_EQ(rig.fakes.filesSeen(),
              QList<Seen>({Seen{{firstNew, "cupom 1"}}, Seen{{secondNew, "cupom 2"}}}));
    EXPECT_EQ(
        rig.entries(),
        QStringList({"Arquivo processado -------> " + firstNew, "--- Cupom ALMOXARIFADO --> " + first,
                     "Arquivo processado -------> " + secondNew, "--- Cupom ALMOXARIFADO --> " + second}));
    EXPECT_TRUE(rig.source.files().isEmpty()) << "spooled coupons are deleted";
    EXPECT_EQ(rig.window.windowEvents, QStringList({"hidden", "hidden"}));
}

// A coupon that vanished after the search (another station on the folder took it) is none of
// this program's business: no spool, no entry.
TEST(CouponStage, SkipsHandledPathsAndDoesNotSpoolAVanishedCoupon)
{
    CouponRig rig;
    const QString handled = rig.source.write("processado/3.cup");
    const QString vanished = rig.source.filePath("4.cup");

    EXPECT_EQ(rig.stage.run({handled, vanished}, rig.inputs()), Stage::End::Completed);

    EXPECT_TRUE(rig.calls().isEmpty());
    EXPECT_TRUE(rig.entries().isEmpty());
    EXPECT_TRUE(rig.source.exists("processado/3.cup"));
}

// A spooler that took the coupon but failed keeps it under its new name, so it is neither lost nor
// spooled again, and one that hung may have taken it; a spooler that is not there gives the coupon its name
// back, to be taken once it is. Either way the stage ends.
TEST(CouponStage, SpoolerThatCannotRunOrFailsKeepsTheCouponAndEndsTheStage)
{
    const QString error = " ERRO AO IMPRIMIR CUPOM DO QUONDEX ALMOXARIFADO";
    const struct
    {
        const char* name;
        std::function<void(CouponRig&)> arrange;
        QString errorText;
        QString kept;
    } cases[] = {
        {"spooler missing", [](CouponRig& r) { QFile::remove(QDir(r.fakes.folder()).filePath("spool.exe")); },
         error + ": spool.exe não encontrado na pasta do programa, na pasta de trabalho nem no PATH: "
                 "coloque-o na pasta do programa ou na pasta de trabalho",
         "1.cup"},
        {"spooler exits 1", [](CouponRig& r) { r.fakes.setExitCode("spool.exe", 1); }, error,
         "1_processado17.cup"},
        {"spooler hangs", [](CouponRig& r) { r.fakes.hangOnCallWith("/1_"); },
         error + " (NÃO TERMINOU A TEMPO) INTERROMPIDO: PODE TER SIDO IMPRESSO", "1_processado17.cup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CouponRig rig(kQuickProgramBound);
        c.arrange(rig);
        const QString first = rig.source.write("1.cup", "cupom 1");
        const QString second = rig.source.write("2.cup", "cupom 2");

        EXPECT_EQ(rig.stage.run({first, second}, rig.inputs()), Stage::End::Failed);

        EXPECT_EQ(rig.entries(), QStringList({first + c.errorText}));
        EXPECT_EQ(rig.source.files(), QStringList({c.kept, "2.cup"}));
        EXPECT_EQ(rig.source.read(c.kept), "cupom 1");
        EXPECT_TRUE(rig.window.windowEvents.isEmpty());
    }
}
