#include "documents/PatternDocumentStage.h"

#include "cycle/LogTexts.h"
#include "documents/ListedPdf.h"
#include "documents/StoppedFile.h"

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

PatternDocumentStage::PatternDocumentStage(PrintLog& log, Random& random, const Programs& programs,
                                           UnrenamedPrints& unrenamed, Route route, CycleProgress& progress)
    : m_log(log), m_random(random), m_programs(programs), m_unrenamed(unrenamed), m_route(std::move(route)),
      m_progress(progress)
{
}

Stage::End PatternDocumentStage::run(const QStringList& paths, const CycleInputs& inputs)
{
    const QString& printer = inputs.printer(m_route.printer).name;
    const bool renameFirst = m_route.renameBeforePrinting;
    CycleProgress::Files files(m_progress, paths);
    for (const QString& path : paths) {
        if (isHandledPath(path))
            continue;
        if (!files.begin(path))
            return End::Stopped;
        if (!isPdfToHandle(path, m_log))
            continue;
        const int item = m_log.add(path);
        const QString newName = drawHandledName(m_random, path, m_route.kind);
        if (renameFirst && !QFile::rename(path, newName)) {
            // Printed under a name that says it is new, it would be printed again every cycle.
            m_log.appendText(item, LogTexts::kRenameError);
            continue;
        }
        if (!renameFirst && m_unrenamed.printed(path)) {
            // Printed by an earlier cycle that could not rename it: only the new name is due.
            if (QFile::rename(path, newName)) {
                m_unrenamed.forget(path);
                m_log.setText(item, LogTexts::kProcessed + newName);
            } else {
                m_log.appendText(item, LogTexts::kRenameError);
            }
            continue;
        }
        // Logged as processed before SumatraPDF runs; an error is appended to this text.
        m_log.setText(item, LogTexts::kProcessed + newName);
        m_log.add(m_route.detailPrefix + path);

        try {
            const std::optional<UnrenamedPrints::Stamp> stamp =
                renameFirst ? std::nullopt : UnrenamedPrints::stampOf(path);
            const ProgramResult printed = printPdf(m_programs, printer, renameFirst ? newName : path);
            if (printed.stopped) {
                // Ended by the stop, it may not have printed: found anew by the next start.
                putBackUnprinted(m_log, item, path, renameFirst ? newName : QString());
                return End::Stopped;
            }
            if (!renameFirst && !QFile::rename(path, newName)) {
                // Printed all the same: remembered, so that later cycles only rename it.
                if (stamp)
                    m_unrenamed.remember(path, *stamp);
                m_log.setText(item, path + LogTexts::kRenameError);
            }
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
