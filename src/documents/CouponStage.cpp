#include "documents/CouponStage.h"

#include "cycle/ClaimedFile.h"
#include "cycle/HandledName.h"
#include "cycle/LogTexts.h"
#include "cycle/UnfinishedFiles.h"
#include "documents/MissingProgram.h"

#include <QFile>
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
    const End unfinished = handleUnfinished(
        m_claims, m_log, m_progress, FileKind::Coupon, [&](const FileClaims::Unfinished& file) {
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
        const FileClaims::Claim claim = m_claims.claim(path, FileKind::Coupon);
        if (!claim.isNews())
            continue;
        const int item = m_log.add(path);
        // A coupon that keeps its name would be spooled again every cycle.
        if (claim.result == FileClaims::Result::Refused) {
            m_log.appendText(item, claim.refusal());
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
    ClaimedFile file(m_claims, m_log, path, newName, item);
    // Handed over before: the spooler took it, or may have; never sent twice by itself.
    if (!file.handedBefore(kPart)) {
        file.handing(kPart, printer);
        std::optional<ProgramResult> spool;
        try {
            spool = m_programs.ExecutarPrograma(QStringLiteral("spool.exe"), {newName, printer});
        } catch (const ProgramNotFound& missing) {
            // The spooler is not there: the coupon is taken again once it is.
            file.notHanded(kPart);
            file.giveBack(LogTexts::kCouponError +
                          tellMissing(m_progress, QStringLiteral("spool.exe"), missing));
            return End::Failed;
        } catch (...) {
            file.notHanded(kPart);
            file.giveBack(LogTexts::kCouponError);
            return End::Failed;
        }
        // Once the spooler began, it may have taken the coupon however it ended.
        if (spool->stopped) {
            file.endUnknown(kPart);
            file.stopped();
            return End::Stopped;
        }
        if (spool->crashed || spool->timedOut)
            file.endUnknown(kPart);
        else
            file.ended(kPart);
        // A spooler that reports failure, or hung, may not have taken the coupon: it is kept.
        if (!spool->succeeded()) {
            m_log.appendText(item, LogTexts::failure(LogTexts::kCouponError, spool->timedOut));
            if (file.interrupted())
                m_log.appendText(item, LogTexts::kInterrupted);
            return End::Failed;
        }
    }
    m_display.minimizeAndHide();
    m_log.setText(item, LogTexts::kProcessed + newName);
    m_log.add(LogTexts::kCoupon + path);
    // One the spooler may not have taken stays, for the user to look at; the entry is set
    // first, so that a coupon never goes without one.
    if (file.interrupted())
        m_log.appendText(item, LogTexts::kInterrupted);
    else
        QFile::remove(newName);
    return End::Completed;
}
