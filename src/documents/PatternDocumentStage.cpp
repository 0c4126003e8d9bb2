#include "documents/PatternDocumentStage.h"

#include "cycle/FileConventions.h"
#include "documents/DocumentEntries.h"

#include <QFile>
#include <QFileInfo>

PatternDocumentStage::Route PatternDocumentStage::a4Route()
{
    return {FileKind::A4Document, &Settings::PRNA4, DocumentEntries::kA4Document,
            QStringLiteral(" ERRO AO IMPRIMIR DOCUMENTO A4"), false};
}

PatternDocumentStage::Route PatternDocumentStage::shippingRoute()
{
    return {FileKind::ShippingDocument, &Settings::PRN, DocumentEntries::kShippingDocument,
            QStringLiteral(" ERRO AO IMPRIMIR ETIQUETA DE ENVIO"), true};
}

PatternDocumentStage::PatternDocumentStage(CycleServices& services, Route route)
    : m_services(services), m_route(std::move(route))
{
}

Stage::End PatternDocumentStage::run(const QStringList& paths)
{
    PrintLog& log = m_services.log;
    for (const QString& path : paths) {
        if (isHandledPath(path))
            continue;
        if (!QFileInfo::exists(path)) {
            log.add(DocumentEntries::vanished(path));
            continue;
        }
        const int item = log.add(path);
        const QString newName = drawHandledName(m_services.random, path, m_route.kind);
        // Logged as processed before SumatraPDF runs; an error is appended to this text.
        log.setText(item, DocumentEntries::kProcessed + newName);
        log.add(m_route.detailPrefix + path);

        try {
            const QString printer = m_services.settings.*m_route.printer;
            if (m_route.renameBeforePrinting)
                QFile::rename(path, newName);
            const ProgramResult printed = m_services.programs.ExecutarPrograma(
                QStringLiteral("sumatra.exe"),
                {QStringLiteral("-print-to"), printer, m_route.renameBeforePrinting ? newName : path});
            if (!m_route.renameBeforePrinting)
                QFile::rename(path, newName);
            // A print that hung is this file's failure, but the file keeps its new name: it is
            // not sent again every cycle, and the log entry reprints it.
            if (printed.timedOut) {
                log.appendText(item, m_route.errorText + PrintLog::timedOutText());
                return End::Failed;
            }
        } catch (...) {
            log.appendText(item, m_route.errorText);
            return End::Failed;
        }
    }
    return End::Completed;
}
