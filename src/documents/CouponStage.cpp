#include "documents/CouponStage.h"

#include "cycle/HandledName.h"
#include "cycle/LogTexts.h"
#include "documents/StoppedFile.h"

#include <QFile>
#include <optional>

CouponStage::CouponStage(PrintLog& log, Random& random, const Programs& programs, CycleDisplay& display,
                         CycleProgress& progress)
    : m_log(log), m_random(random), m_programs(programs), m_display(display), m_progress(progress)
{
}

Stage::End CouponStage::run(const QStringList& paths, const CycleInputs& inputs)
{
    const QString& printer = inputs.printer(PrinterGroup::Envios).name;
    CycleProgress::Files files(m_progress, paths);
    for (const QString& path : paths) {
        if (isHandledPath(path))
            continue;
        if (!files.begin(path))
            return End::Stopped;
        const int item = m_log.add(path);
        const QString newName = drawHandledName(m_random, path, FileKind::Coupon);
        // A coupon that keeps its name would be spooled again every cycle.
        if (!QFile::rename(path, newName)) {
            m_log.appendText(item, LogTexts::kRenameError);
            continue;
        }
        std::optional<ProgramResult> spool;
        try {
            spool = m_programs.ExecutarPrograma(QStringLiteral("spool.exe"), {newName, printer});
        } catch (...) {
            // not started: reported below like a refusal
        }
        if (spool && spool->stopped) {
            // Ended by the stop, it may not have taken the coupon: found anew by the next start.
            putBackUnprinted(m_log, item, path, newName);
            return End::Stopped;
        }
        // A spooler that reports failure, or hung, may not have taken the coupon: it is kept.
        if (!spool || !spool->succeeded()) {
            m_log.appendText(item, LogTexts::failure(LogTexts::kCouponError, spool && spool->timedOut));
            return End::Failed;
        }
        QFile::remove(newName);
        m_display.minimizeAndHide();
        m_log.setText(item, LogTexts::kProcessed + newName);
        m_log.add(LogTexts::kCoupon + path);
    }
    return End::Completed;
}
