#pragma once

#include "cycle/CycleReport.h"
#include "platform/PrinterQueues.h"
#include "settings/Settings.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <optional>
#include <utility>

class DisplaySignals;
class TrayNotifier;

// Puts what the cycles did into Portuguese for the tray: one notification for a cycle's new
// failures, naming each file and its error, and a tooltip saying how the last cycle went. A
// printer the cycles print to whose queue stopped printing is told once and stays in the
// tooltip while it lasts, since its jobs pile up where the user does not look.
class TrayNotices : public QObject
{
    Q_OBJECT

public:
    TrayNotices(PrintLog& log, const Clock& clock, DisplaySignals& display, TrayNotifier& notifier,
                const Settings& settings);

    void setNotifier(TrayNotifier& notifier) { m_notifier = &notifier; }
    // Where the printers' queues are asked; none are asked until it is set.
    void setPrinterQueues(const PrinterQueues& queues) { m_queues = &queues; }

    // Told once at a start after a run that was killed while files were being printed.
    static inline const QString kInterruptedTitle = QStringLiteral("Impressão interrompida");
    static QString interruptedRun(int files);

    // Told once at a first start, whose window shows: later starts go to the tray, which
    // Windows 11 keeps behind its overflow arrow, where nobody would find a new icon.
    void firstStart();
    // The journal could not be written: nothing more prints in this run.
    void journalFailed(const QString& why);
    static inline const QString kStoppedTitle = QStringLiteral("Impressão parada");
    static inline const QString kFirstStartTitle = QStringLiteral("O Taluvo Print está aberto");
    static inline const QString kFirstStartText =
        QStringLiteral("Ele fica na área de notificação, ao lado do relógio (se não o vir, clique na seta ^ "
                       "ao lado do relógio). Para abrir esta janela de novo, dê um duplo clique no ícone ou "
                       "clique nele com o botão direito e escolha \"Abrir\".");

    // The state of a printer's queue in the tray's words; empty while it prints.
    static QString queueProblem(const QString& printer, const QueueState& state);

    // What the queues said of each printer asked.
    using QueueStates = QList<std::pair<QString, std::optional<QueueState>>>;
    // The printers the cycles print to, as captured; read on the window's thread.
    QStringList printersInUse() const;
    // Asks their queues, on any thread: the printing system may be slow to answer.
    QueueStates askQueues(const QStringList& printers) const;

    // What the running cycle is doing, in the tooltip until the cycle ends.
    void showWork(const QString& text);

    void cycleStarted();
    // What the cycle did, read from the log; it looks at the failing files, so it runs on the
    // engine's thread, after the cycle.
    CycleReport::Outcome endReport() { return m_report.end(); }
    // queues: what the printers' queues said at the cycle's end; outcome: endReport()'s.
    void cycleEnded(const QueueStates& queues, const CycleReport::Outcome& outcome);

private:
    // The problems among the queues' states; tells those not told before.
    QStringList queueProblems(const QueueStates& queues);

    CycleReport m_report;
    TrayNotifier* m_notifier;
    const Settings& m_settings;
    const PrinterQueues* m_queues = nullptr;
    QHash<QString, QString> m_queuesTold; // printer -> its problem when told, without the job count
    bool m_inCycle = false;
    QString m_checkFailure; // the status text of the cycle's failed check
};
