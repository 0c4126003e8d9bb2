// The window's controls as the settings steps (SettingsForm) and the cycle (CycleControls) read
// and set them.
#include "app/MemoText.h"
#include "app/RadioGroup.h"
#include "app/StatusBar.h"
#include "app/TForm1.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

QString TForm1::statusText() const
{
    return stsBar->text();
}

void TForm1::setStatus(const QString& text)
{
    stsBar->setText(text);
}

void TForm1::showMessage(const QString& text)
{
    m_dialogs.message(text);
}

// A4 leaves the switch instead of returning there, so the function has a return on every path; a
// value without a case of its own would also get the A4 group.
RadioGroup* TForm1::group(PrinterGroup group) const
{
    switch (group) {
    case PrinterGroup::Envios:
        return lstImpressoras;
    case PrinterGroup::Full:
        return lstImpressorasFull;
    case PrinterGroup::A4:
        break;
    }
    return lstImpressorasA4;
}

void TForm1::setPrinterItems(PrinterGroup group, const QStringList& names)
{
    // The parameter hides the method of the same name, so the call needs this->.
    this->group(group)->setItems(names);
}

QStringList TForm1::printerItems(PrinterGroup group) const
{
    return this->group(group)->items();
}

void TForm1::selectPrinter(PrinterGroup group, int index)
{
    this->group(group)->setItemIndex(index);
}

std::optional<QString> TForm1::selectedPrinter(PrinterGroup group) const
{
    // Both arguments are read from the same group, so the index refers to the list it is paired
    // with.
    return selectedItem(printerItems(group), selectedPrinterIndex(group));
}

int TForm1::selectedPrinterIndex(PrinterGroup group) const
{
    return this->group(group)->itemIndex();
}

QString TForm1::ghostText() const
{
    return cbGhost->currentText();
}

void TForm1::setGhostText(const QString& text)
{
    cbGhost->setEditText(text);
}

QString TForm1::ruleText() const
{
    return cbImprimir->currentText();
}

// findText gives -1 for an unknown rule, and with index -1 ruleText() returns an empty string
// afterwards.
void TForm1::setRuleText(const QString& text)
{
    // A drop-down list holds no free text: a rule that is not one of its items chooses none.
    cbImprimir->setCurrentIndex(cbImprimir->findText(text));
}

void TForm1::setOrigemText(const QString& text)
{
    if (txtOrigem->text() == text)
        txtOrigemChange(); // an unchanged text fires no change, but ORIGEM must follow it all the same
    else
        txtOrigem->setText(text);
}

void TForm1::setDestinoText(const QString& text)
{
    // As in setOrigemText: QLineEdit emits no textChanged for the text it already holds, so the
    // handler is called directly.
    if (txtDestino->text() == text)
        txtDestinoChange();
    else
        txtDestino->setText(text);
}

QString TForm1::origemText() const
{
    return txtOrigem->text();
}

QString TForm1::destinoText() const
{
    return txtDestino->text();
}

bool TForm1::fullChecked() const
{
    return chkFull->isChecked();
}

void TForm1::setFullChecked(bool checked)
{
    chkFull->setChecked(checked);
}

QPlainTextEdit* TForm1::memo(Memo memo) const
{
    // Any value other than Memo::A4 leads to txtExt2, so a further memo kind would silently share
    // that field.
    return memo == Memo::A4 ? txtExt : txtExt2;
}

QString TForm1::memoText(Memo memo) const
{
    return memoTextOf(*this->memo(memo));
}

void TForm1::setMemoText(Memo memo, const QString& text)
{
    showMemoText(*this->memo(memo), text);
}

std::optional<QString> TForm1::selectFolder()
{
    // The dialog is handed the text of txtOrigem, never that of txtDestino. The choice is only
    // returned: no field changes until the caller sets it.
    return m_dialogs.selectFolder(txtOrigem->text());
}
