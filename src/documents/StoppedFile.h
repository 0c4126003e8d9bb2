#pragma once

#include "cycle/LogTexts.h"
#include "cycle/PrintLog.h"

#include <QFile>

// A file whose program the stop ended before anything of it was printed is put back as it was
// found, so that the next start handles it anew: its first name again (when the stage had
// renamed it) and none of the entries its handling added from `item` on, the last in the log.
// One that refuses its first name keeps its entry, marked, as nothing of it was printed.
inline void putBackUnprinted(PrintLog& log, int item, const QString& path, const QString& newName = {})
{
    if (!newName.isEmpty() && !QFile::rename(newName, path)) {
        log.setText(item, LogTexts::kFaulty + newName + LogTexts::kRenameError);
        log.withdraw(item + 1, log.count() - item - 1);
        return;
    }
    log.withdraw(item, log.count() - item);
}
