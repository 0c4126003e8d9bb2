#include "cycle/FileClaims.h"

#include "cycle/FileStamp.h"
#include "platform/ExclusiveRename.h"

#include <QFileInfo>

namespace {

// A name already taken is rare (the same number drawn within one clock tick): a few draws more
// settle it.
constexpr int kDraws = 8;
// The found names remembered; past that the memory starts again, as a listing is long gone.
constexpr qsizetype kRemembered = 10000;

} // namespace

FileClaims::FileClaims(Random& random) : m_random(random) {}

FileClaims::Claim FileClaims::claim(const QString& path, FileKind kind)
{
    const FileStamp before = FileStamp::of(path);
    if (!before.exists())
        return {Result::Gone, {}};
    m_random.reseed();
    for (int draw = 0; draw < kDraws; ++draw) {
        const QString newName = handledName(path, kind, m_random.drawNameNumber());
        const RenameOutcome outcome = renameExclusively(path, newName);
        if (outcome == RenameOutcome::TargetExists)
            continue;
        // A share may have made the rename and lost its answer: the file under the new name
        // and none under the old one is a claim made.
        const bool madeAnyway =
            outcome != RenameOutcome::Renamed && !QFileInfo::exists(path) && FileStamp::of(newName) == before;
        if (outcome == RenameOutcome::Renamed || madeAnyway) {
            if (m_claimed.size() >= kRemembered)
                m_claimed.clear();
            m_claimed.insert(path);
            return {Result::Claimed, newName};
        }
        return {outcome == RenameOutcome::SourceMissing ? Result::Gone : Result::Refused, {}};
    }
    return {Result::Refused, {}};
}

bool FileClaims::release(const QString& path, const QString& newName)
{
    if (renameExclusively(newName, path) != RenameOutcome::Renamed)
        return false;
    m_claimed.remove(path);
    return true;
}
