#pragma once

#include "app/settings/PrinterGroup.h"
#include "cycle/CycleWindow.h"
#include "labels/LabelPage.h"
#include "labels/LabelValues.h"
#include "platform/Printers.h"

#include <functional>

// Prints one label row as a one-page document on the printer selected in a printer list.
class LabelRowPrinter
{
public:
    LabelRowPrinter(Printers& printers, const CycleWindow& window) : m_printers(printers), m_window(window) {}

    // Selects the printer by the list's selected index, then by the name the list shows there;
    // begins the document and draws the row. Whatever fails on the way, the document is ended
    // and LINHAS set back to 0 before the first failure is passed on.
    void printRow(PrinterGroup group, LabelValues& values, const std::function<void(LabelPage&)>& draw);

private:
    void selectPrinter(PrinterGroup group);

    Printers& m_printers;
    const CycleWindow& m_window;
};
