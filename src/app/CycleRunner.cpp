#include "app/CycleRunner.h"

#include "app/NoticeTrigger.h"
#include "app/StatusBar.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <memory>

CycleRunner::CycleRunner(Engine& engine, ErrorBox& errors, TrayNotices& notices, StatusBar& status)
    : m_engine(engine), m_errors(errors), m_notices(notices), m_status(status)
{
    connect(&engine.parts.progress, &CycleProgress::working, this, &CycleRunner::showWork);
    connect(&engine.parts.progress, &CycleProgress::missing, this, &CycleRunner::showMissing);
}

void CycleRunner::tick(const CycleControls& controls)
{
    if (m_running || m_held)
        return;
    // Nothing may print unrecorded: once the journal fails, the cycles stop for this run.
    if (m_journalFailure) {
        m_status.setText(*m_journalFailure);
        return;
    }
    m_running = true;
    m_notices.cycleStarted();
    std::optional<CycleInputs> inputs;
    m_errors.guard([&] { inputs = m_engine.cycle().prepare(controls); });
    // A change told from now on may come too late for this cycle's stages: it is heard while
    // the cycle runs (those it reads anyway cost one idle cycle after it).
    if (m_noticeTrigger && inputs)
        m_noticeTrigger->rearm();
    // The printers' queues are asked after every tick, also one stopped at its checks, and on
    // the engine's thread like the cycle: a printing system can be slow to answer, and so can a
    // share holding the files the report looks at.
    struct Ended
    {
        bool ran = false; // past the folder checks
        TrayNotices::QueueStates queues;
        CycleReport::Outcome outcome;
    };
    auto ended = std::make_shared<Ended>();
    m_thread.post(
        [&cycle = m_engine.cycle(), &notices = m_notices, inputs, printers = m_notices.printersInUse(),
         ended] {
            const auto report = qScopeGuard([&] {
                ended->queues = notices.askQueues(printers);
                ended->outcome = notices.endReport();
            });
            if (inputs)
                ended->ran = cycle.run(*inputs);
        },
        this,
        [this, ended](std::exception_ptr error) {
            cycleDone(ended->ran, error, ended->queues, ended->outcome);
        });
}

void CycleRunner::cycleDone(bool ran, std::exception_ptr error, const TrayNotices::QueueStates& queues,
                            const CycleReport::Outcome& outcome)
{
    // Once the program's end has begun, nothing of the cycle is shown: an error box would keep
    // the program from ending, and a notice would tell of a file the next start takes anew.
    if (ending()) {
        m_running = false;
        emit cycleEnded();
        return;
    }
    const bool journalFailed = error && tookJournalFailure(error);
    if (m_statusBeforeWork)
        m_status.setText(*std::exchange(m_statusBeforeWork, std::nullopt));
    if (m_journalFailure)
        m_status.setText(*m_journalFailure);
    m_errors.guard([&] { m_notices.cycleEnded(queues, outcome); });
    // The box waits for the user: the cycle's report and the idle status are there before it.
    if (error && !journalFailed)
        m_errors.show(error);
    m_running = false;
    if (m_noticeTrigger) {
        // Stopped at a folder check, the cycle read no notice: those still queued would start
        // cycle after cycle. The ticks rearm the trigger.
        if (ran)
            m_noticeTrigger->rearm();
        else
            m_noticeTrigger->quiet();
    }
    emit cycleEnded();
    if (std::exchange(m_noticedWhileRunning, false) && ran)
        emit changeNoticed();
}

bool CycleRunner::waitForCycle(std::chrono::milliseconds within)
{
    // The cycle's end, and the log's changes it waits for, come as posted calls.
    const QDeadlineTimer deadline(within);
    while (m_running && !deadline.hasExpired()) {
        QCoreApplication::sendPostedEvents();
        QThread::msleep(10);
    }
    return !m_running;
}

void CycleRunner::showWork(const QString& text)
{
    if (ending())
        return;
    if (!m_statusBeforeWork)
        m_statusBeforeWork = m_status.text();
    m_status.setText(text);
    m_notices.showWork(text);
}

void CycleRunner::showMissing(const QString& label, const QString& program)
{
    if (ending())
        return;
    const HelperProgram helper = HelperPrograms::named(label, program);
    // Stays once the cycle's work is no longer shown, as a failed check's text does.
    const QString text = HelperPrograms::shortText(helper);
    if (m_statusBeforeWork)
        m_statusBeforeWork = text;
    else
        m_status.setText(text);
    emit helperMissing(helper);
}

bool CycleRunner::ending() const
{
    return m_engine.parts.progress.stopRequested();
}

bool CycleRunner::tookJournalFailure(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const JournalError& failure) {
        const bool told = m_journalFailure.has_value();
        m_journalFailure = QStringLiteral("Não foi possível gravar o diário de impressão (%1): nada mais "
                                          "será impresso até que o programa seja aberto de novo.")
                               .arg(QString::fromStdString(failure.what()));
        // The tray tells it once: the user may never open the window.
        if (!told)
            m_errors.guard([this] { m_notices.journalFailed(*m_journalFailure); });
        return true;
    } catch (...) {
        return false;
    }
}

void CycleRunner::setLogWork(LogWork work, LogWorkState state)
{
    m_logWork[static_cast<std::size_t>(work)] = state;
    emit logWorkChanged(work, state);
}

void CycleRunner::postLogWork(std::function<void()> work, std::optional<LogWork> button)
{
    if (button)
        setLogWork(*button, LogWorkState::Waiting);
    m_thread.post(
        [this, button, work = std::move(work)] {
            // Told before the work's end, which comes back the same way.
            if (button)
                QMetaObject::invokeMethod(
                    this, [this, button] { setLogWork(*button, LogWorkState::Running); },
                    Qt::QueuedConnection);
            work();
        },
        this,
        [this, button](std::exception_ptr error) {
            if (button)
                setLogWork(*button, LogWorkState::Idle);
            if (error && tookJournalFailure(error))
                m_status.setText(*m_journalFailure);
            else if (error)
                m_errors.show(error);
            emit logWorkEnded();
        });
}

void CycleRunner::reprint(const std::function<bool(int)>& shown)
{
    if (m_logWork[static_cast<std::size_t>(LogWork::Reprint)] != LogWorkState::Idle)
        return;
    m_errors.guard([this, &shown] {
        if (const std::optional<PrintLogActions::Reprint> asked = m_engine.logActions().reprintAsked(shown))
            postLogWork([&actions = m_engine.logActions(), reprint = *asked] { actions.reprint(reprint); },
                        LogWork::Reprint);
    });
}

void CycleRunner::clearLog()
{
    if (m_logWork[static_cast<std::size_t>(LogWork::Clear)] != LogWorkState::Idle)
        return;
    m_errors.guard([this] {
        if (m_engine.logActions().clearConfirmed())
            postLogWork([&log = m_engine.log] { log.clear(); }, LogWork::Clear);
    });
}

void CycleRunner::openEntry(int row)
{
    std::optional<QString> echo;
    m_errors.guard([&] { echo = m_engine.logActions().openEntry(row); });
    if (echo)
        postLogWork([&log = m_engine.log, path = *echo] { log.add(path); });
}

void CycleRunner::followNotices(qintptr noticeDescriptor, QTimer& ticks)
{
    delete m_noticeTrigger;
    m_noticeTrigger = new NoticeTrigger(noticeDescriptor, this);
    connect(m_noticeTrigger, &NoticeTrigger::due, this, [this] {
        // A change told while a cycle runs may be read by that cycle after the stage that would
        // take it: the next cycle starts as soon as this one ends, not at the next tick.
        if (m_running)
            m_noticedWhileRunning = true;
        else
            emit changeNoticed();
    });
    // The ticks rearm it too: a cycle that stopped at its checks has read no notices.
    connect(&ticks, &QTimer::timeout, m_noticeTrigger, &NoticeTrigger::rearm);
}
