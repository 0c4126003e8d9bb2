#pragma once

#include "settings/PrinterGroup.h"

#include <QString>
#include <QStringList>

// The window's controls as the processing cycle reads them, once a tick: for its checks, and
// for the inputs it hands its stages.
class CycleControls
{
public:
    virtual ~CycleControls() = default;

    virtual QStringList printerItems(PrinterGroup group) const = 0;
    // Index of the selected item, -1 when none is selected.
    virtual int selectedPrinterIndex(PrinterGroup group) const = 0;

    virtual QString origemText() const = 0;
    virtual QString destinoText() const = 0;
    virtual QString ghostText() const = 0;
    virtual QString ruleText() const = 0;
    virtual bool fullChecked() const = 0;
};
