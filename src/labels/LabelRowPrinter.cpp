#include "labels/LabelRowPrinter.h"

#include <exception>

void LabelRowPrinter::printRow(const CycleInputs::Printer& printer, const std::function<void(LabelPage&)>& draw)
{
    std::exception_ptr failure;
    try {
        m_printers.setCurrentIndex(printer.index);
        m_printers.setCurrentByName(printer.name);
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
    if (failure)
        std::rethrow_exception(failure);
}
