// The paper a Windows printer's driver has set, read from a real printer: under Wine, a queue of
// the tests' private CUPS scheduler whose PPD's default paper is a 100 x 150 mm label
// (tests/data/etiqueta-100x150.ppd). The test on Linux that sets the queue up names it in
// TALUVO_LABEL_FORM_PRINTER; without one there is no such printer, and the test says so.
#include "platform/DriverPaper.h"
#include "support/QtPrinting.h"

#include <QPrinterInfo>
#include <algorithm>
#include <gtest/gtest.h>

TEST(DriverPaperOfAPrinter, TheDriversLabelFormIsTheLabelsPage)
{
    const QString printer = qEnvironmentVariable("TALUVO_LABEL_FORM_PRINTER");
    if (printer.isEmpty())
        GTEST_SKIP() << "no label printer named (the Wine printing test names one)";

    const std::optional<DriverPaper::Form> form = DriverPaper::currentForm(printer);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->name, "Etiqueta 100x150mm");
    // Wine measures the PPD's 283 x 425 points.
    EXPECT_EQ(form->tenthsOfMm, QSize(998, 1499));
    ASSERT_TRUE(form->paperId);
    const auto listed =
        std::find_if(form->papers.cbegin(), form->papers.cend(),
                     [&form](const DriverPaper::Listed& paper) { return paper.id == *form->paperId; });
    ASSERT_NE(listed, form->papers.cend());
    EXPECT_EQ(listed->name, "Etiqueta 100x150mm");

    const std::optional<QPageSize> page = DriverPaper::pageSize(*form);
    ASSERT_TRUE(page);
    EXPECT_NEAR(page->size(QPageSize::Millimeter).width(), 99.8, 0.05);
    EXPECT_NEAR(page->size(QPageSize::Millimeter).height(), 149.9, 0.05);
    // The page a label is drawn on is that paper, whichever of the two found it.
    const QPageSize label =
        DriverPaper::labelPage(QPrinterInfo::printerInfo(printer).defaultPageSize(), page);
    EXPECT_TRUE(label.isEquivalentTo(*page)) << label.name().toStdString();

    EXPECT_FALSE(DriverPaper::currentForm("Impressora Que Nao Existe"));
}
