#pragma once

#include "cycle/CycleProgress.h"
#include "cycle/FileClaims.h"
#include "cycle/LogTexts.h"
#include "cycle/PrintLog.h"
#include "cycle/Stage.h"

#include <functional>
#include <vector>

// First thing in a stage's run: each file of its kind the run before (or an earlier cycle) left
// unfinished goes to `handle`, from its new name, which its first entry names, so that a failure
// it repeats cycle after cycle is folded into one entry; one gone since is named in the log, and told as
// interrupted when a part of it may have printed, before its record closes. Ends at a stop, or with the first
// file that does not complete.
inline Stage::End handleUnfinished(FileClaims& claims, PrintLog& log, const CycleProgress& progress,
                                   FileKind kind,
                                   const std::function<Stage::End(const FileClaims::Unfinished&)>& handle,
                                   const std::function<bool(const QString&)>& accepts = {})
{
    const std::vector<FileClaims::Unfinished> taken = claims.takeUnfinished(kind, accepts);
    // Those not come to are taken by a later cycle.
    auto leaveFrom = [&](auto next) {
        for (; next != taken.end(); ++next)
            claims.leaveForLater(*next);
    };
    for (auto file = taken.begin(); file != taken.end(); ++file) {
        if (file->gone) {
            log.add(LogTexts::vanished(file->newName) +
                    (file->interrupted ? LogTexts::kInterrupted : QString()));
            claims.finished(file->newName);
            continue;
        }
        if (progress.stopRequested()) {
            leaveFrom(file);
            return Stage::End::Stopped;
        }
        if (const Stage::End end = handle(*file); end != Stage::End::Completed) {
            leaveFrom(file + 1);
            return end;
        }
    }
    return Stage::End::Completed;
}
