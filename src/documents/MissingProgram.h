#pragma once

#include "cycle/CycleProgress.h"
#include "cycle/LogTexts.h"
#include "platform/Programs.h"

// A helper that could not be found is named, with where it was looked for: in the status bar
// now, and after the error text of the file's entry (the returned cause), which the tray tells
// once.
inline QString tellMissing(CycleProgress& progress, const QString& label, const ProgramNotFound& missing)
{
    const QString text = LogTexts::missingProgram(label, missing.program(), missing.where());
    progress.programMissing(text);
    return LogTexts::kCauseSeparator + text;
}
