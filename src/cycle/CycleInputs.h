#pragma once

#include "settings/PrinterGroup.h"

#include <QString>
#include <array>

// What one cycle works with, taken from the window's controls once, after the checks: nothing
// inside a cycle can change the controls, so its stages all see the same values.
struct CycleInputs
{
    struct Printer
    {
        int index = -1; // in its list, which is the printing system's own order
        QString name;
    };

    QString origem; // the searched folder
    QString destino;
    QString ghost; // the Ghostscript program, or "sem recortes"
    QString rule;  // the print rule after cropping
    bool full = true;
    std::array<Printer, 3> printers;

    const Printer& printer(PrinterGroup group) const { return printers[static_cast<size_t>(group)]; }
};
