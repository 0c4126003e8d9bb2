#pragma once

#include "app/ErrorBox.h"
#include "app/TrayNotices.h"
#include "documents/HelperPrograms.h"
#include "engine/Engine.h"
#include "engine/EngineThread.h"

#include <QObject>
#include <array>
#include <chrono>
#include <functional>
#include <optional>

class NoticeTrigger;
class QTimer;
class StatusBar;

// The window's side of the engine's thread: a tick takes the cycle's inputs here and runs the
// cycle there, one at a time; the log's work runs there between cycles. What the engine reports
// comes back here: its errors to the error box, its work to the status bar and the tray until
// the cycle ends, the cycle's outcome to the tray's notices.
class CycleRunner : public QObject
{
    Q_OBJECT

public:
    CycleRunner(Engine& engine, ErrorBox& errors, TrayNotices& notices, StatusBar& status);

    bool running() const { return m_running; }
    // While held, no cycle starts; the one running goes on.
    void hold(bool held) { m_held = held; }
    // Waits up to `within` for the running cycle, taking the engine's calls meanwhile; whether
    // none runs any more.
    bool waitForCycle(std::chrono::milliseconds within);

    // Starts a cycle unless one is running, or its error box is still open.
    void tick(const CycleControls& controls);
    // The log's buttons: the user is asked here, the log changed there, between stages, where
    // no stage holds an entry's index. Each button's work is taken once until it has ended: a
    // press meanwhile does nothing. logWorkChanged() tells whether it waits or runs.
    enum class LogWork
    {
        Reprint,
        Clear,
    };
    enum class LogWorkState
    {
        Idle,
        Waiting, // behind a running cycle, or other work
        Running,
    };
    // shown: whether the log's entry at an index is shown; a tick hidden by the search is kept
    // but not acted on.
    void reprint(const std::function<bool(int)>& shown = {});
    void clearLog();
    // row: the entry highlighted by the double click, -1 for none. The file opens at once; its
    // path is echoed into the log between stages.
    void openEntry(int row);
    // Tells changeNoticed() soon after the system tells of a change in the source tree (see
    // NoticeTrigger); the window's timer rearms it.
    void followNotices(qintptr noticeDescriptor, QTimer& ticks);
    // Drops the work not yet begun and waits up to `within` for the running work; whether it
    // ended. Nothing the engine does is shown from then on.
    bool finish(std::chrono::milliseconds within) { return m_thread.finish(within); }

signals:
    // A cycle ended, its error box (if any) closed.
    void cycleEnded();
    void logWorkEnded();
    void logWorkChanged(CycleRunner::LogWork work, CycleRunner::LogWorkState state);
    // Time for a tick: the source tree changed.
    void changeNoticed();
    // A stage found a helper program missing.
    void helperMissing(const HelperProgram& helper);

private:
    // ran: whether the cycle got past its checks.
    void cycleDone(bool ran, std::exception_ptr error, const TrayNotices::QueueStates& queues,
                   const CycleReport::Outcome& outcome);
    void showMissing(const QString& label, const QString& program);
    // The program is ending: a stop was requested.
    bool ending() const;
    void showWork(const QString& text);
    // Runs the log's work on the engine's thread, between cycles; a button's work is followed.
    void postLogWork(std::function<void()> work, std::optional<LogWork> button = std::nullopt);
    void setLogWork(LogWork work, LogWorkState state);
    // Whether the error is the journal's: then the cycles stop, and the status says why.
    bool tookJournalFailure(std::exception_ptr error);

    Engine& m_engine;
    ErrorBox& m_errors;
    TrayNotices& m_notices;
    StatusBar& m_status;
    bool m_running = false;
    bool m_held = false;
    std::optional<QString> m_statusBeforeWork; // while a cycle's work is shown
    bool m_noticedWhileRunning = false;
    std::optional<QString> m_journalFailure; // the status text once a record could not be written
    std::array<LogWorkState, 2> m_logWork{LogWorkState::Idle, LogWorkState::Idle};
    NoticeTrigger* m_noticeTrigger = nullptr;
    EngineThread m_thread; // last: taken down first, while what its work reports to is there
};
