#pragma once

#include "app/TForm1.h"
#include "app/TrayNotifier.h"
#include "cycle/DisplaySignals.h"
#include "cycle/TreeSearch.h"
#include "platform/ProgramLauncher.h"
#include "support/Doubles.h"
#include "support/FakePrograms.h"
#include "support/RecordingPrinters.h"
#include "support/TempTree.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <memory>

// The tray's notifications and tooltip, recorded.
struct RecordingNotifier : TrayNotifier
{
    QStringList notifications; // "title|text"
    QStringList informed;      // the same, with the information icon
    QString summary;

    void notify(const QString& title, const QString& text) override { notifications << title + '|' + text; }
    void inform(const QString& title, const QString& text) override { informed << title + '|' + text; }
    void setSummary(const QString& text) override { summary = text; }
    void setMarked(bool isMarked) override { marked = isMarked; }
    bool marked = false;
};

// The main window over test doubles, its settings files in a temporary folder, the status
// texts it shows recorded in order, its tray notices recorded.
struct FormFixture
{
    explicit FormFixture(QStringList installed = {QStringLiteral("Envios"), QStringLiteral("Escritorio")})
        : printers(std::move(installed))
    {
    }

    RecordingPrinters printers;
    ScriptedDialogs dialogs;
    RecordingDesktop desktop;
    FixedRandom random;
    FakeClock clock;
    TreeSearch treeSearch;
    FileFinder* finder = &treeSearch;
    TempTree folder;
    FakePrograms fakes; // stand-ins installed on request
    ProgramLauncher programs{{fakes.folder()}};
    StopRequest stop;
    CycleProgress progress{stop};
    Settings settings;
    PrintLog log{clock};
    HeaderBarcodes header;
    DisplaySignals display;
    TempTree state; // the program's own files
    Journal journal{state.filePath(Journal::kFileName)};
    FileClaims claims{random, journal};
    FileClaims* claimsInUse = &claims; // another, set before the window is built
    bool trayAvailable = true;
    RecordingNotifier notifier;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<TForm1> form;
    QStringList statuses;

    // Builds the window; start() also runs its creation handler, as the program does.
    TForm1& build()
    {
        engine = std::make_unique<Engine>(Engine::Parts{settings, log, header, display, printers, random,
                                                        clock, *finder, programs, dialogs, desktop,
                                                        *claimsInUse, progress});
        form = std::make_unique<TForm1>(*engine, printers, display, folder.path(), trayAvailable);
        QObject::connect(form.get(), &TForm1::statusChanged,
                         [this](const QString& text) { statuses << text; });
        form->setTrayNotifier(notifier);
        return *form;
    }
    TForm1& start()
    {
        build().FormCreate();
        return *form;
    }

    template <typename T = QWidget> T* control(const QString& name) const
    {
        T* found = form->findChild<T*>(name);
        if (!found)
            throw std::runtime_error("no control " + name.toStdString());
        return found;
    }
    QTimer* timer() const { return control<QTimer>(QStringLiteral("Timer")); }

    // One tick of the window's timer, waited for: the cycle runs on the engine's thread and
    // ends once its error box, if any, is closed. False when it did not end in time.
    bool tick(int timeoutMs = 60000) const
    {
        return waitForSignal([this] { form->TimerTimer(); }, &TForm1::cycleEnded, timeoutMs);
    }
    // A log button's work, waited for.
    bool logWork(const std::function<void()>& click, int timeoutMs = 60000) const
    {
        return waitForSignal(click, &TForm1::logWorkEnded, timeoutMs);
    }

    // A tick that sees the files written since the last one as just written, then the clock
    // moved on 11 s, after which a tick finds them complete: the search here hears of no file
    // closed after writing.
    void firstLook()
    {
        tick();
        clock.advance(std::chrono::seconds(11));
    }

private:
    template <typename Signal>
    bool waitForSignal(const std::function<void()>& start, Signal signal, int timeoutMs) const
    {
        // Events are taken here rather than in a nested event loop: under Wine such a loop was
        // seen to end at once after some earlier tests of the run.
        bool ended = false;
        const QMetaObject::Connection connection =
            QObject::connect(form.get(), signal, form.get(), [&ended] { ended = true; });
        start();
        const QDeadlineTimer deadline(timeoutMs);
        while (!ended && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        QObject::disconnect(connection);
        return ended;
    }
};
