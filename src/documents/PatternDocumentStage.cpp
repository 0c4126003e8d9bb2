#include "documents/PatternDocumentStage.h"

#include "cycle/LogTexts.h"
#include "cycle/UnfinishedFiles.h"
#include "documents/ListedPdf.h"
#include "documents/MissingProgram.h"
#include "documents/StoppedFile.h"

#include <QScopeGuard>

namespace {

const QString kPart = QStringLiteral("documento"); // as the journal names it

} // namespace

PatternDocumentStage::Route PatternDocumentStage::a4Route()
{
    return {FileKind::A4Document, PrinterGroup::A4, LogTexts::kA4Document, LogTexts::kA4Error};
}

PatternDocumentStage::Route PatternDocumentStage::shippingRoute()
{
    return {FileKind::ShippingDocument, PrinterGroup::Envios, LogTexts::kShippingDocument,
            LogTexts::kShippingError};
}

PatternDocumentStage::PatternDocumentStage(PrintLog& log, FileClaims& claims, const Programs& programs,
                                           Route route, CycleProgress& progress)
    : m_log(log), m_claims(claims), m_programs(programs), m_route(std::move(route)), m_progress(progress)
{
}

Stage::End PatternDocumentStage::run(const QStringList& paths, const CycleInputs& inputs)
{
    const QString& printer = inputs.printer(m_route.printer).name;
    const End unfinished =
        handleUnfinished(m_claims, m_progress, m_route.kind, [&](const FileClaims::Unfinished& file) {
            return handleClaimed(file.path, file.newName, m_log.add(file.path), printer);
        });
    if (unfinished != End::Completed)
        return unfinished;
    CycleProgress::Files files(m_progress, paths);
    for (const QString& path : paths) {
        if (isHandledPath(path))
            continue;
        if (!files.begin(path))
            return End::Stopped;
        if (!isPdfToHandle(path, m_log, m_claims))
            continue;
        const FileClaims::Claim claim = m_claims.claim(path, m_route.kind);
        if (claim.result == FileClaims::Result::Gone)
            continue;
        const int item = m_log.add(path);
        if (claim.result == FileClaims::Result::Refused) {
            // Printed under a name that says it is new, it would be printed again every cycle.
            m_log.appendText(item, LogTexts::kRenameError);
            continue;
        }
        const End end = handleClaimed(path, claim.newName, item, printer);
        if (end != End::Completed)
            return end;
    }
    return End::Completed;
}

Stage::End PatternDocumentStage::handleClaimed(const QString& path, const QString& newName, int item,
                                               const QString& printer)
{
    const auto finish = qScopeGuard([&] { m_claims.finished(newName); });
    // Told as processed once its print has ended; an error is appended to this text.
    auto processed = [&](const QString& errorText) {
        const QString interrupted = m_claims.interruptedBefore(newName) ? LogTexts::kInterrupted : QString();
        m_log.setText(item, LogTexts::kProcessed + newName + interrupted + errorText);
        m_log.add(m_route.detailPrefix + path);
    };
    // Handed over by the run before: it went out, or may have; never sent twice by itself.
    if (m_claims.handedBefore(newName, kPart)) {
        processed({});
        return End::Completed;
    }

    m_claims.handing(newName, kPart, printer);
    ProgramResult printed;
    try {
        printed = printPdf(m_programs, printer, newName);
    } catch (const ProgramNotFound& missing) {
        // SumatraPDF is not there: the document is taken again once it is.
        giveBackFailed(m_log, m_claims, item, path, newName,
                       m_route.errorText + tellMissing(m_progress, QStringLiteral("SumatraPDF"), missing));
        return End::Failed;
    } catch (...) {
        giveBackFailed(m_log, m_claims, item, path, newName, m_route.errorText);
        return End::Failed;
    }
    m_claims.ended(newName, kPart);
    if (printed.stopped) {
        // Ended by the stop, it may not have printed: found anew by the next start.
        putBackUnprinted(m_log, m_claims, item, path, newName);
        return End::Stopped;
    }
    // A print that says it failed, hung or was killed is this file's failure; the file
    // keeps its new name, so it is not sent again every cycle, and the log entry reprints it.
    if (!printed.succeeded()) {
        processed(LogTexts::failure(m_route.errorText, printed.timedOut));
        return End::Failed;
    }
    processed({});
    return End::Completed;
}
