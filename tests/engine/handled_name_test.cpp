/*
 * Checks the names files get once handled, by kind and number, the draw of that number, and the
 * rule that tells handled paths from new ones.
 */
#include "cycle/HandledName.h"
#include "cycle/HandledName.h"
#include "support/Doubles.h"

#include <gtest/gtest.h>

struct NameCase
{
    FileKind kind;
    QString path;
    // Folder and base name keep their letter case, while the extension comes out in lower case:
    // "/e/55.ALM" with 17 gives "/e/55_processado17.alm".
    QString expected;
};

class HandledNames : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(HandledNames, FormedInTheFilesOwnFolder)
{
    EXPECT_EQ(handledName(GetParam().path, GetParam().kind, 17), GetParam().expected);
}

// A label PDF's "_labels" ending gives way to the mark in either letter case; A4 and shipping
// documents join the mark with a dot, the other kinds with an underscore.
INSTANTIATE_TEST_SUITE_P(
    Stages, HandledNames,
    ::testing::Values(
        NameCase{FileKind::LabelPdf, "C:/Envios/123_labels.pdf", "C:/Envios/123_processado17.pdf"},
        NameCase{FileKind::LabelPdf, "/e/sub/X_LABELS.PDF", "/e/sub/X_processado17.pdf"},
        NameCase{FileKind::Full, "/e/loja_produtos.txt", "/e/loja_produtos_processado17.txt"},
        NameCase{FileKind::Full, "/e/a b/Loja_Productos.TXT", "/e/a b/Loja_Productos_processado17.txt"},
        NameCase{FileKind::Alm, "/e/55.ALM", "/e/55_processado17.alm"},
        NameCase{FileKind::Sgc, "/e/55.sgc", "/e/55_processado17.sgc"},
        NameCase{FileKind::A4Document, "/e/boleto.pdf", "/e/boleto.processado17.pdf"},
        NameCase{FileKind::A4Document, "/e/DOC.PDF", "/e/DOC.processado17.pdf"},
        NameCase{FileKind::Coupon, "/e/9.cup", "/e/9_processado17.cup"},
        NameCase{FileKind::ShippingDocument, "/e/nf.pdf", "/e/nf.processado17.pdf"}));

TEST(HandledNames, NumberIsDrawnAfterReseeding)
{
    FixedRandom random;
    random.number = 999999998;
    EXPECT_EQ(drawHandledName(random, "/e/9.cup", FileKind::Coupon), "/e/9_processado999999998.cup");
    // One draw must reseed exactly once.
    EXPECT_EQ(random.reseeds, 1);
}

TEST(HandledNames, SkipRuleLooksAtTheWholePathWithLetterCase)
{
    EXPECT_TRUE(isHandledPath("/e/123_processado17.pdf"));
    // A folder name alone is enough to match, so a new file under "processados" counts as handled.
    EXPECT_TRUE(isHandledPath("/processados/novos/123_labels.pdf"));
    EXPECT_FALSE(isHandledPath("/e/Processado/123_labels.pdf"));
    EXPECT_FALSE(isHandledPath("/e/123_labels.pdf"));
}
