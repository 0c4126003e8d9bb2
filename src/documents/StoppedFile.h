#pragma once

#include "cycle/FileClaims.h"
#include "cycle/LogTexts.h"
#include "cycle/PrintLog.h"

// A file whose program the stop ended before anything of it was printed is put back as it was
// found, so that the next start handles it anew: its first name again and none of the entries
// its handling added from `item` on, the last in the log. One that refuses its first name keeps
// its entry, marked, as nothing of it was printed.
inline void putBackUnprinted(PrintLog& log, FileClaims& claims, int item, const QString& path,
                             const QString& newName)
{
    if (!claims.release(path, newName)) {
        log.setText(item, LogTexts::kFaulty + newName + LogTexts::kRenameError);
        log.withdraw(item + 1, log.count() - item - 1);
        return;
    }
    log.withdraw(item, log.count() - item);
}

// A file whose program could not run, or died while this program runs on, gets its found name
// back so that a later cycle takes it again; its entry keeps the path and the error. The
// entries its handling added after `item` go, as they name the new name.
inline void giveBackFailed(PrintLog& log, FileClaims& claims, int item, const QString& path,
                           const QString& newName, const QString& errorText)
{
    log.withdraw(item + 1, log.count() - item - 1);
    if (claims.release(path, newName))
        log.setText(item, path + errorText);
    else
        log.setText(item, LogTexts::kFaulty + newName + errorText);
}
