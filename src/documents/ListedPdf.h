#pragma once

#include "cycle/HandledName.h"
#include "cycle/LogTexts.h"
#include "cycle/PrintLog.h"

#include <QFileInfo>

// Whether a PDF the search listed is for its stage to handle now: not handled yet, and still
// there. One that vanished since the search is logged as such.
inline bool isPdfToHandle(const QString& path, PrintLog& log)
{
    if (isHandledPath(path))
        return false;
    if (!QFileInfo::exists(path)) {
        log.add(LogTexts::vanished(path));
        return false;
    }
    return true;
}
