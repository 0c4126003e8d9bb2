#include "documents/CouponStage.h"

#include "cycle/FileConventions.h"
#include "documents/DocumentEntries.h"

#include <QFile>

CouponStage::CouponStage(CycleServices& services) : m_services(services) {}

Stage::End CouponStage::run(const QStringList& paths)
{
    PrintLog& log = m_services.log;
    for (const QString& path : paths) {
        if (isHandledPath(path))
            continue;
        const int item = log.add(path);
        const QString newName = drawHandledName(m_services.random, path, FileKind::Coupon);
        bool spooled = false;
        try {
            QFile::rename(path, newName);
            // A spooler that reports failure may not have taken the coupon: the file is kept.
            spooled = m_services.programs
                          .ExecutarPrograma(QStringLiteral("spool.exe"), {newName, m_services.settings.PRN})
                          .succeeded();
        } catch (...) {
            // not started, or ended by us: reported below like a refusal
        }
        if (!spooled) {
            log.appendText(item, QStringLiteral(" ERRO AO IMPRIMIR CUPOM DO QUONDEX ALMOXARIFADO"));
            return End::Failed;
        }
        QFile::remove(newName);
        m_services.window.minimizeAndHide();
        log.setText(item, DocumentEntries::kProcessed + newName);
        log.add(DocumentEntries::kCoupon + path);
    }
    return End::Completed;
}
