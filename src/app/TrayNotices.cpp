#include "app/TrayNotices.h"

#include "app/AppInfo.h"
#include "app/TrayNotifier.h"
#include "cycle/DisplaySignals.h"

#include <QFileInfo>

namespace {

QString fileCount(int count)
{
    return count == 1 ? QStringLiteral("1 arquivo") : QStringLiteral("%1 arquivos").arg(count);
}

QString failureLine(const CycleReport::Failure& failure)
{
    // An entry marked "Arquivo com erro" without an error text: the stage rejected the content.
    const QString error =
        failure.error.isEmpty() ? QStringLiteral("ERRO NO CONTEÚDO DO ARQUIVO") : failure.error;
    return QFileInfo(failure.path).fileName() + QStringLiteral(": ") + error;
}

} // namespace

TrayNotices::TrayNotices(PrintLog& log, const Clock& clock, DisplaySignals& display, TrayNotifier& notifier)
    : m_report(log, clock), m_notifier(&notifier)
{
    // The cycle sets the status text only when one of its checks fails.
    connect(&display, &DisplaySignals::statusRequested, this, [this](const QString& text) {
        if (m_inCycle)
            m_checkFailure = text;
    });
}

void TrayNotices::cycleStarted()
{
    m_inCycle = true;
    m_checkFailure.clear();
    m_report.begin();
}

void TrayNotices::cycleEnded()
{
    m_inCycle = false;
    const CycleReport::Outcome outcome = m_report.end();

    // A failing stage ends itself and often more, so a cycle has a handful of failures at most.
    if (const int count = static_cast<int>(outcome.newFailures.size()); count > 0) {
        QStringList lines;
        for (const CycleReport::Failure& failure : outcome.newFailures)
            lines << failureLine(failure);
        lines << QStringLiteral("Clique aqui para abrir o registro de impressão.");
        m_notifier->notify(count == 1 ? QStringLiteral("Arquivo com erro")
                                      : fileCount(count) + QStringLiteral(" com erro"),
                           lines.join('\n'));
    }

    QStringList summary{kApplicationTitle};
    if (!m_checkFailure.isEmpty())
        summary << m_checkFailure;
    if (outcome.failingFiles > 0)
        summary << fileCount(outcome.failingFiles) + QStringLiteral(" com erro na pasta de origem");
    summary << (outcome.lastHandled.isValid() ? QStringLiteral("Último arquivo processado às ") +
                                                    outcome.lastHandled.toLocalTime().toString(u"HH:mm:ss")
                                              : QStringLiteral("Nenhum arquivo processado ainda"));
    m_notifier->setSummary(summary.join('\n'));
}
