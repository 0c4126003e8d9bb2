#pragma once

#include "app/settings/Settings.h"
#include "cycle/PrintLog.h"
#include "documents/ProgramLauncher.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"

// What the user does with the print log: reprint ticked entries, clear it, open an entry's file.
class PrintLogActions
{
public:
    PrintLogActions(PrintLog& log, const Settings& settings, const ProgramLauncher& programs,
                    Dialogs& dialogs, Desktop& desktop);

    void btnReimprimirClick();
    void btnLimparClick();
    // selected: the entry highlighted by the click, -1 for none.
    void lstPrintDblClick(int selected);

private:
    PrintLog& m_log;
    const Settings& m_settings;
    const ProgramLauncher& m_programs;
    Dialogs& m_dialogs;
    Desktop& m_desktop;
};
