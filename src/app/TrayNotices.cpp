/*
 * Gathers one cycle's results between cycleStarted() and cycleEnded() and words them for the
 * notifier. New failures and newly stopped queues become notifications, while lasting problems go
 * into the tooltip and mark the icon. The queues are asked separately through askQueues(), so that
 * the slow part can run on another thread and cycleEnded() only works on its answers. What was
 * already told about each printer is remembered from one cycle to the next.
 */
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

QString jobCount(int count)
{
    return count == 1 ? QStringLiteral("1 trabalho esperando")
                      : QStringLiteral("%1 trabalhos esperando").arg(count);
}

QString failureLine(const CycleReport::Failure& failure)
{
    // An entry marked "Arquivo com erro" without an error text: the stage rejected the content.
    const QString error =
        failure.error.isEmpty() ? QStringLiteral("ERRO NO CONTEÚDO DO ARQUIVO") : failure.error;
    // Only the file's name is shown, without its folder.
    return QFileInfo(failure.path).fileName() + QStringLiteral(": ") + error;
}

} // namespace

TrayNotices::TrayNotices(PrintLog& log, const Clock& clock, DisplaySignals& display, TrayNotifier& notifier,
                         const Settings& settings)
    : m_report(log, clock), m_notifier(&notifier), m_settings(settings)
{
    // The cycle sets the status text only when one of its checks fails.
    connect(&display, &DisplaySignals::statusRequested, this, [this](const QString& text) {
        // Status texts arriving outside a cycle are ignored. Within one, a later text replaces an
        // earlier one.
        if (m_inCycle)
            m_checkFailure = text;
    });
}

void TrayNotices::showWork(const QString& text)
{
    // This overwrites the whole tooltip, problems included; cycleEnded() composes it anew.
    m_notifier->setSummary(kApplicationTitle + QLatin1Char('\n') + text);
}

void TrayNotices::cycleStarted()
{
    m_inCycle = true;
    // Without this, a check that failed in the previous cycle would still be reported after it
    // passes.
    m_checkFailure.clear();
    m_report.begin();
}

void TrayNotices::cycleEnded(const QueueStates& queues, const CycleReport::Outcome& outcome)
{
    m_inCycle = false;

    // A failing stage ends itself and often more, so a cycle has a handful of failures at most.
    if (const int count = static_cast<int>(outcome.newFailures.size()); count > 0) {
        // One line per failure, then the hint to click. Three failures give the title "3 arquivos
        // com erro" and four lines of text.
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
    // Besides returning the tooltip's lines, this call may send a notification of its own. It also
    // runs with an empty list, which clears the memory of what was told.
    summary << queueProblems(queues);
    // failingFiles is a separate count from newFailures, so the tooltip can keep telling of
    // failing files in a cycle that notifies of none.
    if (outcome.failingFiles > 0)
        summary << fileCount(outcome.failingFiles) + QStringLiteral(" com erro na pasta de origem");
    // Everything but the title and the last line below is a problem that lasts.
    m_notifier->setMarked(summary.size() > 1);
    summary << (outcome.lastHandled.isValid() ? QStringLiteral("Último arquivo processado às ") +
                                                    outcome.lastHandled.toLocalTime().toString(u"HH:mm:ss")
                                              : QStringLiteral("Nenhum arquivo processado ainda"));
    m_notifier->setSummary(summary.join('\n'));
}

// The first matching condition wins, so a stopped printer that is also out of paper is reported as
// stopped. With three jobs waiting the text ends in "está parada: 3 trabalhos esperando"; with
// none, the part from the colon on is left out.
QString TrayNotices::queueProblem(const QString& printer, const QueueState& state)
{
    QString problem;
    if (state.stopped)
        problem = QStringLiteral("está parada");
    else if (!state.accepting)
        problem = QStringLiteral("não está aceitando trabalhos");
    else if (state.offline)
        problem = QStringLiteral("está desconectada");
    else if (state.outOfPaper)
        problem = QStringLiteral("está sem papel");
    else
        return {};
    // Both values go into one arg() call, so a printer name that contains "%2" is not itself
    // substituted.
    QString text = QStringLiteral("A impressora \"%1\" %2").arg(printer, problem);
    if (state.waitingJobs > 0)
        text += QStringLiteral(": ") + jobCount(state.waitingJobs);
    return text;
}

QStringList TrayNotices::printersInUse() const
{
    QStringList printers;
    // A printer chosen for several uses is listed once, and an empty name is skipped: A, A and an
    // empty name give just A.
    for (const QString& printer : {m_settings.PRN, m_settings.PRNFULL, m_settings.PRNA4})
        if (!printer.isEmpty() && !printers.contains(printer))
            printers << printer;
    return printers;
}

TrayNotices::QueueStates TrayNotices::askQueues(const QStringList& printers) const
{
    QueueStates states;
    // Without a source of queues the result is empty, not a list of unknown states. The settings
    // are not read here; the caller passes in the names it took on the window's thread.
    if (m_queues)
        for (const QString& printer : printers)
            states.append({printer, m_queues->state(printer)});
    return states;
}

QStringList TrayNotices::queueProblems(const QueueStates& queues)
{
    QStringList problems;
    QStringList news;
    QHash<QString, QString> told;
    for (const auto& [printer, state] : queues) {
        // A printer without an answer is treated like one that prints: no problem is shown and it
        // is not carried into the new memory.
        if (!state || state->printing())
            continue;
        // Told again only when the problem changes, not when another job joins the queue.
        QueueState withoutJobs = *state;
        withoutJobs.waitingJobs = 0;
        const QString problem = queueProblem(printer, withoutJobs);
        const QString text = queueProblem(printer, *state);
        problems << text;
        told.insert(printer, problem);
        // value() gives an empty string for a printer not told before, so its first problem counts
        // as news. If it is stopped with 2 jobs and then with 5, the second cycle only updates the
        // tooltip; a change to another problem notifies again.
        if (m_queuesTold.value(printer) != problem)
            news << text;
    }
    // Replacing the whole table forgets printers that recovered, so the same problem is told again
    // if it returns.
    m_queuesTold = told;
    if (!news.isEmpty())
        m_notifier->notify(news.size() == 1 ? QStringLiteral("Impressora parada")
                                            : QStringLiteral("%1 impressoras paradas").arg(news.size()),
                           news.join('\n'));
    return problems;
}

void TrayNotices::firstStart()
{
    m_notifier->inform(kFirstStartTitle, kFirstStartText);
}

void TrayNotices::journalFailed(const QString& why)
{
    // The reason is passed on as received, and the tooltip and the mark stay as they are.
    m_notifier->notify(kStoppedTitle, why);
}

// Only composes the text; showing it is up to the caller. Just the count 1 gets the singular, so 0
// would read "0 arquivos".
QString TrayNotices::interruptedRun(int files)
{
    if (files == 1)
        return QStringLiteral("Um arquivo ficou pela metade quando o programa foi interrompido e pode ter "
                              "sido impresso: veja \"INTERROMPIDO\" no registro de impressão.");
    return QStringLiteral("%1 arquivos ficaram pela metade quando o programa foi interrompido e podem ter "
                          "sido impressos: veja \"INTERROMPIDO\" no registro de impressão.")
        .arg(files);
}
