#pragma once

#include "settings/PrinterGroup.h"

#include <QString>
#include <QStringList>
#include <array>

// What one cycle works with, taken from the window's controls and the settings once, after the
// checks, on the window's thread: the cycle runs elsewhere and reads nothing else of the window,
// so its stages all see the same values.
struct CycleInputs
{
    struct Printer
    {
        int index = -1; // in its list, which is the printing system's own order
        QString name;
    };

    QString origem; // the searched folder
    QString destino;
    // The settings' folders, which must be there before anything is searched.
    QString origemFolder;
    QString destinoFolder;
    QString ghost; // the Ghostscript program, or "sem recortes"
    QString rule;  // the print rule after cropping
    bool full = true;
    std::array<Printer, 3> printers;
    // The pattern lists' masks, nothing when a list is off; a cycle reads no settings itself.
    QStringList a4Masks;
    QStringList shippingMasks;
    bool a4Block = false; // whether the A4 list, and the block it heads, runs at all

    const Printer& printer(PrinterGroup group) const { return printers[static_cast<size_t>(group)]; }
};
