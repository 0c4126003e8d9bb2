#pragma once

#include "app/settings/PrinterGroup.h"

#include <QString>
#include <QStringList>

// The main window as the processing cycle sees it: the controls it reads live, the status
// text, and bringing the window up or sending it to the tray.
class CycleWindow
{
public:
    virtual ~CycleWindow() = default;

    virtual QStringList printerItems(PrinterGroup group) const = 0;
    // Index of the selected item, -1 when none is selected.
    virtual int selectedPrinterIndex(PrinterGroup group) const = 0;

    virtual QString origemText() const = 0;
    virtual QString destinoText() const = 0;
    virtual QString ghostText() const = 0;
    virtual QString ruleText() const = 0;
    virtual bool fullChecked() const = 0;

    virtual void setStatus(const QString& text) = 0;

    // Shows the window, sets it to its normal state and shows it again.
    virtual void bringUp() = 0;
    // Minimizes the application and hides the window; the tray icon stays.
    virtual void minimizeAndHide() = 0;
};
