#pragma once

#include "app/TForm1.h"
#include "app/TrayNotifier.h"
#include "cycle/DisplaySignals.h"
#include "cycle/TreeSearch.h"
#include "platform/ProgramLauncher.h"
#include "support/Doubles.h"
#include "support/RecordingPrinters.h"
#include "support/TempTree.h"

#include <QTimer>
#include <memory>

// The tray's notifications and tooltip, recorded.
struct RecordingNotifier : TrayNotifier
{
    QStringList notifications; // "title|text"
    QString summary;

    void notify(const QString& title, const QString& text) override { notifications << title + '|' + text; }
    void setSummary(const QString& text) override { summary = text; }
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
    ProgramLauncher programs{{}};
    StopRequest stop;
    CycleProgress progress{stop};
    Settings settings;
    PrintLog log;
    HeaderBarcodes header;
    DisplaySignals display;
    UnrenamedPrints unrenamed;
    bool trayAvailable = true;
    RecordingNotifier notifier;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<TForm1> form;
    QStringList statuses;

    // Builds the window; start() also runs its creation handler, as the program does.
    TForm1& build()
    {
        engine = std::make_unique<Engine>(
            Engine::Parts{settings, log, header, display, printers, random, clock, *finder, programs, dialogs, desktop,
                         unrenamed, progress});
        form = std::make_unique<TForm1>(*engine, display, folder.path(), trayAvailable);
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
};
