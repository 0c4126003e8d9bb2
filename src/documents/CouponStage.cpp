#include "documents/CouponStage.h"

#include "cycle/FileConventions.h"
#include "documents/DocumentEntries.h"

#include <QFile>
#include <stdexcept>

namespace {

class SpoolerRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace

CouponStage::CouponStage(CycleServices& services) : m_services(services) {}

Stage::End CouponStage::run(const QStringList& paths)
{
    PrintLog& log = m_services.log;
    bool touched = false;
    End end = End::Completed;
    for (const QString& path : paths) {
        if (isHandledPath(path))
            continue;
        touched = true;
        const int item = log.add(path);
        const QString newName = drawHandledName(m_services.random, path, FileKind::Coupon);
        try {
            QFile::rename(path, newName);
            const ProgramResult result = m_services.programs.ExecutarPrograma(
                QStringLiteral("spool.exe"), {newName, m_services.settings.PRN});
            // A spooler that reports failure may not have taken the coupon: keep the file.
            if (!result.succeeded())
                throw SpoolerRefused("spool.exe terminou com erro");
            QFile::remove(newName);
            m_services.window.minimizeAndHide();
            log.setText(item, DocumentEntries::kProcessed + newName);
            log.add(DocumentEntries::kCoupon + path);
        } catch (...) {
            log.appendText(item, QStringLiteral(" ERRO AO IMPRIMIR CUPOM DO QUONDEX ALMOXARIFADO"));
            end = End::Failed;
            break;
        }
    }
    if (touched)
        m_services.finder.treeMayHaveChanged();
    return end;
}
