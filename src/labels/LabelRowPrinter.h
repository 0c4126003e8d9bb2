#pragma once

#include "cycle/CycleInputs.h"
#include "labels/LabelPage.h"
#include "platform/Printers.h"

#include <functional>

// Prints one label row as a one-page document on the printer a list had selected.
class LabelRowPrinter
{
public:
    explicit LabelRowPrinter(Printers& printers) : m_printers(printers) {}

    // Selects the printer by its index in the list, then by its name; begins the document and
    // draws the row. Whatever fails on the way, the document is ended before the first
    // failure is passed on.
    void printRow(const CycleInputs::Printer& printer, const std::function<void(LabelPage&)>& draw);

private:
    Printers& m_printers;
};
