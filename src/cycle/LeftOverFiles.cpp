#include "cycle/LeftOverFiles.h"

#include "cycle/LogTexts.h"

void LeftOverFiles::everyStageRan()
{
    for (const FileClaims::Unfinished& file : m_claims.takeLeftOver()) {
        if (file.gone) {
            m_log.add(LogTexts::vanished(file.newName) + (file.interrupted ? LogTexts::kInterrupted : QString()));
        } else if (m_claims.handedAnyBefore(file.newName)) {
            m_log.add(LogTexts::kProcessed + file.newName + LogTexts::kInterrupted);
        } else if (m_claims.release(file.path, file.newName)) {
            continue; // release() ended its record
        } else {
            // Its found name is taken again (a later download): nothing of it was printed.
            m_log.add(LogTexts::kFaulty + file.newName + LogTexts::kRenameError);
        }
        m_claims.finished(file.newName);
    }
}
