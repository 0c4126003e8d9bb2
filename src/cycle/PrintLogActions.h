#pragma once

#include "settings/Settings.h"
#include "cycle/PrintLog.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Programs.h"

// What the user does with the print log: reprint ticked entries, clear it, open an entry's file.
class PrintLogActions
{
public:
    PrintLogActions(PrintLog& log, const Settings& settings, const Programs& programs,
                    Dialogs& dialogs, Desktop& desktop);

    void btnReimprimirClick();
    void btnLimparClick();
    // selected: the entry highlighted by the click, -1 for none.
    void lstPrintDblClick(int selected);

private:
    PrintLog& m_log;
    const Settings& m_settings;
    const Programs& m_programs;
    Dialogs& m_dialogs;
    Desktop& m_desktop;
};
