#pragma once

#include "cycle/CycleProgress.h"
#include "cycle/LogTexts.h"
#include "platform/Programs.h"

// A helper that could not be found is told to the window, which names it in the status bar, and
// is named with where it was looked for after the error text of the file's entry (the returned
// cause), which the tray tells once.
inline QString tellMissing(CycleProgress& progress, const QString& label, const ProgramNotFound& missing)
{
    progress.programMissing(label, missing.program());
    return LogTexts::kCauseSeparator + LogTexts::missingProgram(label, missing.program(), missing.where());
}
