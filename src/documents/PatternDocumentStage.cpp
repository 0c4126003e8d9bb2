#include "documents/PatternDocumentStage.h"

#include "cycle/LogTexts.h"
#include "documents/ListedPdf.h"

#include <QFile>

PatternDocumentStage::Route PatternDocumentStage::a4Route()
{
    return {FileKind::A4Document, PrinterGroup::A4, LogTexts::kA4Document, LogTexts::kA4Error, false};
}

PatternDocumentStage::Route PatternDocumentStage::shippingRoute()
{
    return {FileKind::ShippingDocument, PrinterGroup::Envios, LogTexts::kShippingDocument, LogTexts::kShippingError,
            true};
}

PatternDocumentStage::PatternDocumentStage(PrintLog& log, Random& random, const Programs& programs, Route route)
    : m_log(log), m_random(random), m_programs(programs), m_route(std::move(route))
{
}

Stage::End PatternDocumentStage::run(const QStringList& paths, const CycleInputs& inputs)
{
    const QString& printer = inputs.printer(m_route.printer).name;
    for (const QString& path : paths) {
        if (!isPdfToHandle(path, m_log))
            continue;
        const int item = m_log.add(path);
        const QString newName = drawHandledName(m_random, path, m_route.kind);
        // Logged as processed before SumatraPDF runs; an error is appended to this text.
        m_log.setText(item, LogTexts::kProcessed + newName);
        m_log.add(m_route.detailPrefix + path);

        try {
            if (m_route.renameBeforePrinting)
                QFile::rename(path, newName);
            const ProgramResult printed =
                printPdf(m_programs, printer, m_route.renameBeforePrinting ? newName : path);
            if (!m_route.renameBeforePrinting)
                QFile::rename(path, newName);
            // A print that hung is this file's failure, but the file keeps its new name: it is
            // not sent again every cycle, and the log entry reprints it.
            if (printed.timedOut) {
                m_log.appendText(item, LogTexts::failure(m_route.errorText, true));
                return End::Failed;
            }
        } catch (...) {
            m_log.appendText(item, m_route.errorText);
            return End::Failed;
        }
    }
    return End::Completed;
}
