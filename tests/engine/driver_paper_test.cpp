/*
 * Checks how DriverPaper turns the form a printer driver reports into a Qt page size, and when
 * that page takes the place of Qt's default. pageSize() works from the form's number, size, name
 * and the driver's list of papers, and gives no page when these lead to none; labelPage() then
 * chooses between such a page and Qt's own. The driver's sizes are in tenths of a millimetre, Qt's
 * pages here in millimetres or inches. The tests pass plain values, so they need no printer.
 */
#include "platform/DriverPaper.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

namespace {

// The papers of a label printer's driver as Wine lists them from a CUPS queue's PPD: its own
// numbers for the queue's custom sizes start at 256, which Windows also uses for "a size of the
// user's".
const QList<DriverPaper::Listed> kLabelDriver{
    {256, "4x6in", {1016, 1524}},
    {257, "Etiqueta 100x150mm", {998, 1499}},
    {9, "A4", {2099, 2970}},
};

constexpr int kUserSize = 256;

} // namespace

TEST(DriverPaper, TheFormsOwnSizeElseItsListedPaperMakesThePage)
{
    const struct
    {
        const char* name;
        DriverPaper::Form form;
        // A default QSizeF has negative sides and so counts as empty, which is how `{}` in a case
        // means that no page is expected.
        QSizeF mm; // empty: no page
        QString pageName;
    } cases[] = {
        {"the driver's label form, as Wine reports a PPD's default",
         {257, {998, 1499}, "Etiqueta 100x150mm", kLabelDriver},
         {99.8, 149.9},
         "Etiqueta 100x150mm"},
        // Qt would match 256 to the 4 x 6 in paper its list holds under that number.
        {"a size of the user's, under the number of another listed paper",
         {kUserSize, {1000, 1500}, {}, kLabelDriver},
         {100, 150},
         {}},
        {"a number the driver does not list, with its size",
         {301, {1000, 1500}, "Rolo 100x150", kLabelDriver},
         {100, 150},
         "Rolo 100x150"},
        {"the form by its name alone",
         {std::nullopt, {}, "etiqueta 100X150MM", kLabelDriver},
         {99.8, 149.9},
         "etiqueta 100X150MM"},
        {"the number alone", {257, {}, {}, kLabelDriver}, {99.8, 149.9}, "Etiqueta 100x150mm"},
        {"a form of the system's list, found by its name",
         {301, {}, "Etiqueta Correios", {{0, "Etiqueta Correios", {1000, 1500}}}},
         {100, 150},
         "Etiqueta Correios"},
        {"a number the driver does not list, and nothing else", {301, {}, {}, kLabelDriver}, {}, {}},
        {"a name no paper has", {std::nullopt, {}, "Sem Nome", kLabelDriver}, {}, {}},
        {"a size of nothing", {std::nullopt, {0, 1500}, {}, {}}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QPageSize> page = DriverPaper::pageSize(c.form);
        if (c.mm.isEmpty()) {
            // The message reads the page only when the check fails, and then there is one.
            EXPECT_FALSE(page.has_value()) << page->name().toStdString();
            continue;
        }
        ASSERT_TRUE(page);
        EXPECT_TRUE(page->isValid());
        // The tolerance is half of the driver's unit of 0.1 mm, so a size one unit off would fail.
        EXPECT_NEAR(page->size(QPageSize::Millimeter).width(), c.mm.width(), 0.05);
        EXPECT_NEAR(page->size(QPageSize::Millimeter).height(), c.mm.height(), 0.05);
        EXPECT_EQ(page->id(), QPageSize::Custom);
        if (!c.pageName.isEmpty()) {
            EXPECT_EQ(page->name(), c.pageName);
        }
    }
}

// A driver that rounds a standard paper's size still names Qt's own paper, whose number the
// driver knows it by.
TEST(DriverPaper, ASizeWithinAPointOfAStandardPaperIsThatPaper)
{
    // 209.9 mm is 0.1 mm short of A4's 210 mm, well within a point (about 0.35 mm). The page must
    // then be Qt's A4 and not a custom size.
    const std::optional<QPageSize> a4 = DriverPaper::pageSize({9, {2099, 2970}, "A4", kLabelDriver});
    ASSERT_TRUE(a4);
    EXPECT_EQ(a4->id(), QPageSize::A4);
    const std::optional<QPageSize> letter = DriverPaper::pageSize({std::nullopt, {2159, 2794}, {}, {}});
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->id(), QPageSize::Letter);
}

// Qt's default stays when there is no driver page or the two differ by rounding only: 99.84 x
// 149.93 mm against 100 x 150 is at most 0.16 mm off. The 4 x 6 in paper is 101.6 x 152.4 mm, too
// far off, so the driver's page replaces it.
TEST(DriverPaper, TheLabelPageIsQtsDefaultOnlyWhileItIsTheDriversSize)
{
    const QPageSize label(QSizeF(100, 150), QPageSize::Millimeter, "Etiqueta 100x150");
    const QPageSize a4(QPageSize::A4);
    const struct
    {
        const char* name;
        QPageSize qtDefault;
        std::optional<QPageSize> driver;
        QPageSize expected;
    } cases[] = {
        {"no driver to ask (CUPS)", a4, std::nullopt, a4},
        {"Qt found no paper", QPageSize(), label, label},
        {"Qt took another paper", a4, label, label},
        {"Qt took the 4 x 6 in paper listed under the form's number",
         QPageSize(QSizeF(4, 6), QPageSize::Inch, "4x6in"), label, label},
        {"Qt's paper, rounded otherwise by the driver",
         QPageSize(QSizeF(99.84, 149.93), QPageSize::Millimeter, "Etiqueta 100x150mm"), label,
         QPageSize(QSizeF(99.84, 149.93), QPageSize::Millimeter, "Etiqueta 100x150mm")},
        {"both A4", a4, QPageSize(QSizeF(209.9, 297), QPageSize::Millimeter), a4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPageSize page = DriverPaper::labelPage(c.qtDefault, c.driver);
        // Equality of QPageSize covers the name as well as the size, so this also shows which of
        // two nearly equal pages was returned.
        EXPECT_EQ(page, c.expected) << page.name().toStdString();
    }
}
