#include "documents/CouponStage.h"

#include "cycle/FileConventions.h"
#include "documents/DocumentEntries.h"

#include <QFile>
#include <optional>

CouponStage::CouponStage(CycleServices& services) : m_services(services) {}

Stage::End CouponStage::run(const QStringList& paths)
{
    PrintLog& log = m_services.log;
    for (const QString& path : paths) {
        if (isHandledPath(path))
            continue;
        const int item = log.add(path);
        const QString newName = drawHandledName(m_services.random, path, FileKind::Coupon);
        std::optional<ProgramResult> spool;
        try {
            QFile::rename(path, newName);
            spool = m_services.programs.ExecutarPrograma(QStringLiteral("spool.exe"),
                                                         {newName, m_services.settings.PRN});
        } catch (...) {
            // not started: reported below like a refusal
        }
        // A spooler that reports failure, or hung, may not have taken the coupon: it is kept.
        if (!spool || !spool->succeeded()) {
            const QString error = QStringLiteral(" ERRO AO IMPRIMIR CUPOM DO QUONDEX ALMOXARIFADO");
            log.appendText(item, spool && spool->timedOut ? error + PrintLog::timedOutText() : error);
            return End::Failed;
        }
        QFile::remove(newName);
        m_services.window.minimizeAndHide();
        log.setText(item, DocumentEntries::kProcessed + newName);
        log.add(DocumentEntries::kCoupon + path);
    }
    return End::Completed;
}
