/*
 * Checks file name masks against a table of names, and the case folding they depend on against
 * Qt's own. A mask folds its own text, but the name must be folded by the caller before
 * matchesFolded(), so both halves have to fold alike.
 */
#include "cycle/WildcardMask.h"

#include <gtest/gtest.h>

struct MaskCase
{
    const char* mask;
    const char* name;
    bool matches;
};

// The cases have no names of their own, so the test prints mask and name when one fails.
class WildcardMasks : public ::testing::TestWithParam<MaskCase>
{
};

TEST_P(WildcardMasks, MatchLikeTheFileSearch)
{
    const MaskCase& c = GetParam();
    EXPECT_EQ(WildcardMask(QString::fromUtf8(c.mask)).matchesFolded(caseFolded(QString::fromUtf8(c.name))), c.matches)
        << c.mask << " ~ " << c.name;
}

// A mask must cover the whole name. "*" takes any run, even none, "?" exactly one character, and
// ";" separates alternatives; brackets, dots, plus signs and backslashes stand for themselves.
// "*aab" against "aaab" needs the star to try again one character later after "aa" is followed by
// "a". An empty mask does not match "x", and accents count.
INSTANTIATE_TEST_SUITE_P(
    Table, WildcardMasks,
    ::testing::Values(MaskCase{"*_labels.pdf", "123_labels.pdf", true}, MaskCase{"*_labels.pdf", "X_LABELS.PDF", true},
                      MaskCase{"*_labels.pdf", "123_labels.pdf.bak", false},
                      MaskCase{"*_labels.pdf", "_labels.pdf", true}, MaskCase{"*produto*.txt", "Loja_PRODUTOS.txt", true},
                      MaskCase{"*produto*.txt", "produto.txt.txt", true}, MaskCase{"*producto*.txt", "produto.txt", false},
                      MaskCase{"?.pdf", "a.pdf", true}, MaskCase{"?.pdf", "ab.pdf", false}, MaskCase{"?.pdf", ".pdf", false},
                      MaskCase{"*a*b*", "xaybz", true}, MaskCase{"*a*b*", "xbya", false}, MaskCase{"**x", "x", true},
                      MaskCase{"a*", "a", true}, MaskCase{"*", "qualquer coisa", true},
                      MaskCase{"[x].pdf", "[x].pdf", true}, MaskCase{"[x].pdf", "x.pdf", false},
                      MaskCase{"a\\b.pdf", "a\\b.pdf", true}, MaskCase{"a.b", "axb", false},
                      MaskCase{"(1)+.pdf", "(1)+.pdf", true}, MaskCase{"*nota*;*boleto*.pdf", "NOTA", true},
                      MaskCase{"*nota*;*boleto*.pdf", "boleto.pdf", true},
                      MaskCase{"*nota*;*boleto*.pdf", "boleto.txt", false},
                      MaskCase{"*.pdf.pdf", "a.pdf", false}, MaskCase{"*.pdf.pdf", "a.PDF.pdf", true},
                      MaskCase{"*ação*.pdf", "NOTA-AÇÃO.PDF", true}, MaskCase{"*ação*.pdf", "NOTA-ACAO.PDF", false},
                      MaskCase{"*-DANFE.pdf", "nf-danfe.pdf", true}, MaskCase{"", "x", false},
                      MaskCase{"*ab", "aab", true}, MaskCase{"*aab", "aaab", true},
                      MaskCase{"boleto*.pdf", "fatura.pdf", false}, MaskCase{"boleto*.pdf", "BOLETO-1.pdf", true}));

TEST(WildcardMasks, CaseFoldingAsQtDoesIt)
{
    // The last text holds letters with unusual case rules, where a shortcut for plain letters
    // would differ from Qt.
    for (const QString text : {"Loja_PRODUTOS.TXT", "NOTA-AÇÃO.PDF", "nf-12.pdf", "ǅ ß İ"})
        EXPECT_EQ(caseFolded(text), text.toCaseFolded()) << text.toStdString();
}
