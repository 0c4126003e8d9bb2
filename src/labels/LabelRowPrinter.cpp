#include "labels/LabelRowPrinter.h"

#include <exception>

void LabelRowPrinter::selectPrinter(PrinterGroup group)
{
    const int index = m_window.selectedPrinterIndex(group);
    m_printers.setCurrentIndex(index);
    const QStringList items = m_window.printerItems(group);
    if (index < 0 || index >= items.size())
        throw PrinterError(QStringLiteral("Nenhuma impressora selecionada na lista.").toStdString());
    m_printers.setCurrentByName(items.at(index));
}

void LabelRowPrinter::printRow(PrinterGroup group, LabelValues& values,
                               const std::function<void(LabelPage&)>& draw)
{
    std::exception_ptr failure;
    try {
        selectPrinter(group);
        LabelPage page(m_printers.beginDocument());
        draw(page);
    } catch (...) {
        failure = std::current_exception();
    }
    // The document is ended even when nothing was begun, so a half-made page never lingers.
    try {
        m_printers.endDocument();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    values.LINHAS = 0;
    if (failure)
        std::rethrow_exception(failure);
}
