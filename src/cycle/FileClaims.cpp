#include "cycle/FileClaims.h"

#include "cycle/FileStamp.h"
#include "platform/ExclusiveRename.h"

#include <QFileInfo>
#include <utility>

namespace {

// A name already taken is rare (the same number drawn within one clock tick): a few draws more
// settle it.
constexpr int kDraws = 8;
// The found names remembered; past that the memory starts again, as a listing is long gone.
constexpr qsizetype kRemembered = 10000;

} // namespace

FileClaims::FileClaims(Random& random, Journal& journal) : m_random(random), m_journal(journal)
{
    for (Journal::OpenFile& file : m_journal.readBack()) {
        // A reprint is never sent again by itself: the user sees it counted and sends it again.
        if (file.reprint) {
            ++m_interruptedCount;
            m_interruptedReprints.append(file.newName);
            m_reprintRecords.append(file.id);
            continue;
        }
        // Whether it is still there is looked at when its stage takes it: its folder may be on
        // a share that is not up yet at start.
        if (file.interrupted())
            ++m_interruptedCount;
        m_records.insert(file.newName, file);
        m_before.insert(file.newName, file);
        m_unfinished.push_back(std::move(file));
    }
}

FileClaims::Claim FileClaims::claim(const QString& path, FileKind kind)
{
    const FileStamp before = FileStamp::of(path);
    if (!before.exists())
        return {Result::Gone, {}};
    m_random.reseed();
    for (int draw = 0; draw < kDraws; ++draw) {
        const QString newName = handledName(path, kind, m_random.drawNameNumber());
        const Journal::Id record = m_journal.claiming(path, newName, before, kind);
        const RenameOutcome outcome = renameExclusively(path, newName);
        // A share may have made the rename and lost its answer: the file under the new name
        // and none under the old one is a claim made.
        const bool madeAnyway = outcome != RenameOutcome::Renamed && outcome != RenameOutcome::TargetExists &&
                                !QFileInfo::exists(path) && FileStamp::of(newName) == before;
        if (outcome == RenameOutcome::Renamed || madeAnyway) {
            if (m_claimed.size() >= kRemembered)
                m_claimed.clear();
            m_claimed.insert(path);
            Journal::OpenFile claimed;
            claimed.id = record;
            claimed.path = path;
            claimed.newName = newName;
            claimed.kind = kind;
            claimed.stamp = before;
            m_records.insert(newName, claimed);
            return {Result::Claimed, newName};
        }
        m_journal.closed(record);
        if (outcome == RenameOutcome::TargetExists)
            continue;
        return {outcome == RenameOutcome::SourceMissing ? Result::Gone : Result::Refused, {}};
    }
    return {Result::Refused, {}};
}

void FileClaims::interruptedReprintsNamed() noexcept
{
    for (const Journal::Id record : std::exchange(m_reprintRecords, {}))
        m_journal.closed(record);
}

bool FileClaims::release(const QString& path, const QString& newName)
{
    if (renameExclusively(newName, path) != RenameOutcome::Renamed)
        return false;
    m_claimed.remove(path);
    finished(newName);
    return true;
}

void FileClaims::wait(const QString& newName, const QStringList& handed, const QStringList& ended)
{
    const auto record = m_records.constFind(newName);
    if (record == m_records.constEnd())
        return;
    Journal::OpenFile left = m_before.value(newName, *record);
    for (const QString& part : handed)
        if (!left.handed.contains(part))
            left.handed.append(part);
    for (const QString& part : ended)
        if (!left.ended.contains(part))
            left.ended.append(part);
    m_before.insert(newName, left);
    m_unfinished.push_back(left);
    m_waiting.insert(newName);
}

void FileClaims::handing(const QString& newName, const QString& part, const QString& printer)
{
    m_journal.handing(recordOf(newName), part, printer);
}

void FileClaims::ended(const QString& newName, const QString& part)
{
    m_journal.ended(recordOf(newName), part);
}

void FileClaims::notHanded(const QString& newName, const QString& part)
{
    m_journal.notHanded(recordOf(newName), part);
}

void FileClaims::finished(const QString& newName) noexcept
{
    if (m_whenFinished)
        m_whenFinished();
    if (m_waiting.remove(newName))
        return;
    const auto record = m_records.constFind(newName);
    if (record == m_records.constEnd())
        return;
    m_journal.closed(record->id);
    m_records.erase(record);
    m_before.remove(newName);
}

std::vector<FileClaims::Unfinished>
FileClaims::takeUnfinished(FileKind kind, const std::function<bool(const QString&)>& accepts)
{
    std::vector<Unfinished> taken;
    std::erase_if(m_unfinished, [&](const Journal::OpenFile& file) {
        if (file.kind != kind || (accepts && !accepts(file.path)))
            return false;
        const QFileInfo claimed(file.newName);
        if (claimed.exists()) {
            taken.push_back({file.path, file.newName});
            return true;
        }
        // Only a folder that is there tells that the file is not.
        if (!QFileInfo(claimed.absolutePath()).isDir())
            return false;
        if (FileStamp::of(file.path) == file.stamp) {
            // Under its found name: the claim is recorded before its rename and the kill came
            // between the two, or it was put back.
            m_records.remove(file.newName);
            m_before.remove(file.newName);
            m_journal.closed(file.id);
            return true;
        }
        // Closed by finished() once its entry names it.
        taken.push_back({file.path, file.newName, true, file.interrupted()});
        return true;
    });
    return taken;
}

bool FileClaims::handedBefore(const QString& newName, const QString& part) const
{
    const auto file = m_before.constFind(newName);
    return file != m_before.constEnd() && file->handed.contains(part);
}

bool FileClaims::handedAnyBefore(const QString& newName) const
{
    const auto file = m_before.constFind(newName);
    return file != m_before.constEnd() && !file->handed.isEmpty();
}

bool FileClaims::interruptedBefore(const QString& newName) const
{
    const auto file = m_before.constFind(newName);
    return file != m_before.constEnd() && file->interrupted();
}
