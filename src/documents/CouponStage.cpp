#include "documents/CouponStage.h"

#include "cycle/HandledName.h"
#include "cycle/LogTexts.h"
#include "cycle/UnfinishedFiles.h"
#include "documents/MissingProgram.h"
#include "documents/StoppedFile.h"

#include <QFile>
#include <QScopeGuard>
#include <optional>

namespace {

const QString kPart = QStringLiteral("cupom"); // as the journal names it

} // namespace

CouponStage::CouponStage(PrintLog& log, FileClaims& claims, const Programs& programs, CycleDisplay& display,
                         CycleProgress& progress)
    : m_log(log), m_claims(claims), m_programs(programs), m_display(display), m_progress(progress)
{
}

Stage::End CouponStage::run(const QStringList& paths, const CycleInputs& inputs)
{
    const QString& printer = inputs.printer(PrinterGroup::Envios).name;
    const End unfinished =
        handleUnfinished(m_claims, m_progress, FileKind::Coupon, [&](const FileClaims::Unfinished& file) {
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
        const FileClaims::Claim claim = m_claims.claim(path, FileKind::Coupon);
        if (claim.result == FileClaims::Result::Gone)
            continue;
        const int item = m_log.add(path);
        // A coupon that keeps its name would be spooled again every cycle.
        if (claim.result == FileClaims::Result::Refused) {
            m_log.appendText(item, LogTexts::kRenameError);
            continue;
        }
        const End end = handleClaimed(path, claim.newName, item, printer);
        if (end != End::Completed)
            return end;
    }
    return End::Completed;
}

Stage::End CouponStage::handleClaimed(const QString& path, const QString& newName, int item,
                                      const QString& printer)
{
    const auto finish = qScopeGuard([&] { m_claims.finished(newName); });
    // Handed over by the run before: the spooler took it, or may have; never sent twice by itself.
    if (!m_claims.handedBefore(newName, kPart)) {
        m_claims.handing(newName, kPart, printer);
        std::optional<ProgramResult> spool;
        try {
            spool = m_programs.ExecutarPrograma(QStringLiteral("spool.exe"), {newName, printer});
        } catch (const ProgramNotFound& missing) {
            // The spooler is not there: the coupon is taken again once it is.
            giveBackFailed(m_log, m_claims, item, path, newName,
                           LogTexts::kCouponError + tellMissing(m_progress, QStringLiteral("spool.exe"), missing));
            return End::Failed;
        } catch (...) {
            giveBackFailed(m_log, m_claims, item, path, newName, LogTexts::kCouponError);
            return End::Failed;
        }
        m_claims.ended(newName, kPart);
        if (spool->stopped) {
            // Ended by the stop, it may not have taken the coupon: found anew by the next start.
            putBackUnprinted(m_log, m_claims, item, path, newName);
            return End::Stopped;
        }
        // A spooler that reports failure, or hung, may not have taken the coupon: it is kept.
        if (!spool->succeeded()) {
            m_log.appendText(item, LogTexts::failure(LogTexts::kCouponError, spool->timedOut));
            return End::Failed;
        }
    }
    // One the spooler may not have taken stays, for the user to look at.
    const bool interrupted = m_claims.interruptedBefore(newName);
    if (!interrupted)
        QFile::remove(newName);
    m_display.minimizeAndHide();
    m_log.setText(item, LogTexts::kProcessed + newName);
    if (interrupted)
        m_log.appendText(item, LogTexts::kInterrupted);
    m_log.add(LogTexts::kCoupon + path);
    return End::Completed;
}
