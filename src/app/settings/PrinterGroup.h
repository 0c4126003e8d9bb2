#pragma once

#include <array>

// The three printer radio groups of the main window.
enum class PrinterGroup
{
    Envios, // lstImpressoras: shipping labels, ALM, SGC, coupons, reprint
    Full,   // lstImpressorasFull: Full product labels
    A4,     // lstImpressorasA4: A4 documents
};

inline constexpr std::array<PrinterGroup, 3> kPrinterGroups{PrinterGroup::Envios, PrinterGroup::Full,
                                                            PrinterGroup::A4};
