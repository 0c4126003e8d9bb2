/*
 * Checks how a label row is sent to a printer, using recording doubles in place of real ones. Each
 * test builds a fresh Rig, may spoil its printer list or choose a step to fail, then prints one
 * row and reads back the recorded pages and the begun and ended counts.
 */
#include "labels/HeaderBarcodes.h"
#include "labels/LabelRowPrinter.h"
#include "support/Doubles.h"
#include "support/RecordingPrinters.h"

#include <gtest/gtest.h>

namespace {

using Step = RecordingPrinters::Step;

struct Rig
{
    // Must stay above rowPrinter, which is built from it: members are initialised in declaration
    // order.
    RecordingPrinters printers{{"Envios", "Zebra Full", "HP A4"}};
    FakeCycleWindow window;
    LabelRowPrinter rowPrinter{printers};

    // Index 1 selects "Zebra Full", neither first nor last, so a printer picked by position alone
    // would show.
    Rig() { window.groups[FakeCycleWindow::index(PrinterGroup::Full)] = {printers.installed, 1}; }

    void print()
    {
        // The row needs both a text and a barcode: without either, the DrawText or DrawImage
        // failure case would have no step to fail at.
        rowPrinter.printRow(window.inputs().printer(PrinterGroup::Full), [](LabelPage& page) {
            page.drawText(25, 110, "Caneca", 6, false);
            HeaderBarcodes header;
            page.placeBarcode(header.bc, "MLB1", 40, 5);
        });
    }
};

TEST(LabelRowPrinter, PrintsOnePageOnTheListsSelectedPrinter)
{
    Rig rig;
    rig.print();
    ASSERT_EQ(rig.printers.pages.size(), 1);
    EXPECT_EQ(rig.printers.pages[0].printer, "Zebra Full");
    EXPECT_EQ(rig.printers.pages[0].texts, QList<DrawnText>({{25, 110, "Caneca", "Tahoma", 6, false}}));
    EXPECT_EQ(rig.printers.pages[0].images.size(), 1);
}

class LabelRowPrinterFailure : public ::testing::TestWithParam<Step>
{
};

TEST_P(LabelRowPrinterFailure, EndsTheDocumentBeforePassingTheFailureOn)
{
    Rig rig;
    rig.printers.failAt = GetParam();
    EXPECT_THROW(rig.print(), PrinterError);
    // Exactly one end is expected for each step, even when Begin was not reached or End itself
    // throws.
    EXPECT_EQ(rig.printers.ended, 1);
}

INSTANTIATE_TEST_SUITE_P(Steps, LabelRowPrinterFailure,
                         ::testing::Values(Step::SetIndex, Step::SetName, Step::Begin, Step::DrawText,
                                           Step::DrawImage, Step::End));

TEST(LabelRowPrinter, ListNameTheSystemNoLongerKnowsFails)
{
    Rig rig;
    // Entry 1 is the selected one, so the lookup by name fails before any document begins, yet one
    // end is still counted.
    rig.window.groups[FakeCycleWindow::index(PrinterGroup::Full)].items[1] = "Zebra Antiga";
    EXPECT_THROW(rig.print(), PrinterError);
    EXPECT_TRUE(rig.printers.pages.isEmpty());
    EXPECT_EQ(rig.printers.begun, 0);
    EXPECT_EQ(rig.printers.ended, 1);
}

TEST(LabelRowPrinter, NoSelectionFails)
{
    Rig rig;
    rig.window.groups[FakeCycleWindow::index(PrinterGroup::Full)].selected = -1;
    EXPECT_THROW(rig.print(), PrinterError);
    EXPECT_EQ(rig.printers.begun, 0);
}

} // namespace
