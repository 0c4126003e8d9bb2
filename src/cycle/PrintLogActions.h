#pragma once

#include "cycle/FileClaims.h"
#include "cycle/PrintLog.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Programs.h"
#include "settings/Settings.h"

#include <QList>
#include <functional>
#include <optional>

// What the user does with the print log: reprint ticked entries, clear it, open an entry's file.
class PrintLogActions
{
public:
    PrintLogActions(PrintLog& log, const Settings& settings, const Programs& programs, Dialogs& dialogs,
                    Desktop& desktop, FileClaims& claims);

    // What a reprint prints: the ticked entries, taken on the log's thread, and the printer.
    struct Reprint
    {
        struct Entry
        {
            int index;
            QString text; // to find it again should entries before it be withdrawn meanwhile
        };
        QList<Entry> entries;
        QString printer;
    };

    // The asking and the printing, one after the other.
    void btnReimprimirClick();
    // The ticked entries and the printer; nothing, after telling the user, when none is ticked.
    // shown: whether the entry at an index is shown (all are when not given); a hidden tick is
    // kept, not acted on. A file's entry with details is reprinted through its ticked details.
    std::optional<Reprint> reprintAsked(const std::function<bool(int)>& shown = {});
    // Prints them, each recorded in the journal first (throws JournalError, printing nothing
    // more, when that fails); a failed print marks its entry and ends the reprint.
    void reprint(const Reprint& reprint);

    void btnLimparClick();
    // Whether the user confirms clearing the log.
    bool clearConfirmed();
    // selected: the entry highlighted by the click, -1 for none. Opens the entry's file and
    // echoes its path into the log.
    void lstPrintDblClick(int selected);
    // The opening alone, at once: the path to echo, nothing when no entry names one.
    std::optional<QString> openEntry(int selected);

private:
    PrintLog& m_log;
    const Settings& m_settings;
    const Programs& m_programs;
    Dialogs& m_dialogs;
    Desktop& m_desktop;
    FileClaims& m_claims;
};
