#pragma once

#include "cycle/FileClaims.h"
#include "cycle/HandledName.h"
#include "cycle/LogTexts.h"
#include "cycle/PrintLog.h"

#include <QFileInfo>

// Whether a PDF the search listed is for its stage to handle now: not handled yet, and still
// there. A second listing of a file this program took since is logged as such; one that another
// station on the same folder took is none of this program's business.
inline bool isPdfToHandle(const QString& path, PrintLog& log, const FileClaims& claims)
{
    if (isHandledPath(path))
        return false;
    if (!QFileInfo::exists(path)) {
        if (claims.claimedHere(path))
            log.add(LogTexts::vanished(path));
        return false;
    }
    return true;
}
