#pragma once

#include "settings/PrinterGroup.h"

#include <QString>
#include <QStringList>
#include <optional>

// The controls of the main window that hold settings, as the settings steps see them.
class SettingsForm
{
public:
    enum class Memo
    {
        A4,       // txtExt
        Shipping, // txtExt2
    };

    virtual ~SettingsForm() = default;

    virtual void setStatus(const QString& text) = 0;
    virtual void showMessage(const QString& text) = 0;

    virtual void setPrinterItems(PrinterGroup group, const QStringList& names) = 0;
    virtual QStringList printerItems(PrinterGroup group) const = 0;
    virtual void selectPrinter(PrinterGroup group, int index) = 0;
    // The text of the selected item; nothing when no item is selected.
    virtual std::optional<QString> selectedPrinter(PrinterGroup group) const = 0;

    virtual QString ghostText() const = 0;
    virtual void setGhostText(const QString& text) = 0;
    virtual QString ruleText() const = 0;
    virtual void setRuleText(const QString& text) = 0;
    // Setting these fires the change handlers, which copy the text into ORIGEM and DESTINO.
    virtual void setOrigemText(const QString& text) = 0;
    virtual void setDestinoText(const QString& text) = 0;
    virtual bool fullChecked() const = 0;
    virtual void setFullChecked(bool checked) = 0;

    // A memo's whole text, its lines separated by CR LF.
    virtual QString memoText(Memo memo) const = 0;
    virtual void setMemoText(Memo memo, const QString& text) = 0;

    // The select-folder dialog; nothing when cancelled.
    virtual std::optional<QString> selectFolder() = 0;
};
