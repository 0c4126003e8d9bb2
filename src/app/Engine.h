#pragma once

#include "app/settings/Settings.h"
#include "cycle/CycleServices.h"
#include "cycle/PrintLog.h"
#include "cycle/PrintLogActions.h"
#include "cycle/ProcessingCycle.h"
#include "documents/ProgramLauncher.h"
#include "labels/Header.h"

#include <memory>
#include <vector>

class CycleWindow;
class Desktop;
class Dialogs;
class FileFinder;
class Printers;
class Random;

// Everything the window drives: the settings values, the print log, the header's barcode
// components, the stages and the cycle. The window owns one and forwards its events to it.
class Engine
{
public:
    struct Platform
    {
        Printers& printers;
        Dialogs& dialogs;
        Desktop& desktop;
        Random& random;
        FileFinder& finder;
    };

    Engine(CycleWindow& window, Platform platform, const ProgramLauncher& programs);
    ~Engine();

    Settings settings;
    PrintLog log;
    Header header;

    ProcessingCycle& cycle() { return *m_cycle; }
    PrintLogActions& logActions() { return *m_logActions; }

private:
    CycleServices m_services;
    std::vector<std::unique_ptr<Stage>> m_stages;
    std::unique_ptr<ProcessingCycle> m_cycle;
    std::unique_ptr<PrintLogActions> m_logActions;
};
