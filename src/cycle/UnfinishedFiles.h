#pragma once

#include "cycle/CycleProgress.h"
#include "cycle/FileClaims.h"
#include "cycle/Stage.h"

#include <functional>

// First thing in a stage's run: each file of its kind the run before left unfinished goes to
// `handle`, from its new name. Ends at a stop, or with the first file that does not complete.
inline Stage::End handleUnfinished(FileClaims& claims, const CycleProgress& progress, FileKind kind,
                                   const std::function<Stage::End(const FileClaims::Unfinished&)>& handle,
                                   const std::function<bool(const QString&)>& accepts = {})
{
    for (const FileClaims::Unfinished& file : claims.takeUnfinished(kind, accepts)) {
        if (progress.stopRequested())
            return Stage::End::Stopped;
        if (const Stage::End end = handle(file); end != Stage::End::Completed)
            return end;
    }
    return Stage::End::Completed;
}
