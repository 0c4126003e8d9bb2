#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The three printer radio groups of the main window.
enum class PrinterGroup
{
    Envios, // lstImpressoras: shipping labels, ALM, SGC, coupons, reprint
    Full,   // lstImpressorasFull: Full product labels
    A4,     // lstImpressorasA4: A4 documents
};

inline constexpr std::array<PrinterGroup, 3> kPrinterGroups{PrinterGroup::Envios, PrinterGroup::Full,
                                                            PrinterGroup::A4};

// The selected item of a printer list; nothing when the index selects none of its items.
inline std::optional<QString> selectedItem(const QStringList& items, int index)
{
    if (index < 0 || index >= items.size())
        return std::nullopt;
    return items.at(index);
}
