#include "documents/PatternDocumentStage.h"

#include "cycle/ClaimedFile.h"
#include "cycle/LogTexts.h"
#include "cycle/UnfinishedFiles.h"
#include "documents/ListedPdf.h"
#include "documents/MissingProgram.h"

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
        handleUnfinished(m_claims, m_log, m_progress, m_route.kind, [&](const FileClaims::Unfinished& file) {
            return handleClaimed(file.path, file.newName, m_log.add(file.newName), printer);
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
        if (!claim.isNews())
            continue;
        const int item = m_log.add(path);
        if (claim.result == FileClaims::Result::Refused) {
            // Printed under a name that says it is new, it would be printed again every cycle.
            m_log.appendText(item, claim.refusal());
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
    ClaimedFile file(m_claims, m_log, path, newName, item);
    // Told as processed once its print has ended; an error is appended to this text. The detail
    // names the file under its new name, so that a reprint sends this order, whatever came
    // later under its found name.
    auto processed = [&](const QString& errorText) {
        const QString interrupted = file.interrupted() ? LogTexts::kInterrupted : QString();
        m_log.setText(item, LogTexts::kProcessed + newName + interrupted + errorText);
        m_log.add(m_route.detailPrefix + newName);
    };
    // Handed over before: it went out, or may have; never sent twice by itself.
    if (file.handedBefore(kPart)) {
        // Its entry is written once, also when the run before ended between the print's end and
        // the file's.
        if (m_log.hasEntryBeginning(LogTexts::kProcessed + newName))
            m_log.withdraw(item, 1);
        else
            processed({});
        return End::Completed;
    }

    file.handing(kPart, printer);
    ProgramResult printed;
    try {
        printed = printPdf(m_programs, printer, newName, PdfScale::ShrinkToFit);
    } catch (const ProgramNotFound& missing) {
        // SumatraPDF is not there: the document is taken again once it is.
        file.notHanded(kPart);
        file.giveBack(m_route.errorText + tellMissing(m_progress, QStringLiteral("SumatraPDF"), missing));
        return End::Failed;
    } catch (...) {
        file.notHanded(kPart);
        file.giveBack(m_route.errorText);
        return End::Failed;
    }
    // Once its print command began, it may have printed however the command ended: never sent
    // again by itself.
    if (printed.stopped) {
        file.endUnknown(kPart);
        file.stopped();
        return End::Stopped;
    }
    if (printed.crashed || printed.timedOut) {
        file.endUnknown(kPart);
        processed(LogTexts::failure(m_route.errorText, printed.timedOut));
        return End::Failed;
    }
    file.ended(kPart);
    // A print command that says it could not print is this file's failure; the file keeps its
    // new name, so it is not sent again every cycle, and the log entry reprints it.
    if (!printed.succeeded()) {
        processed(m_route.errorText);
        return End::Failed;
    }
    processed({});
    return End::Completed;
}
