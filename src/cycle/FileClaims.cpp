#include "cycle/FileClaims.h"

#include "cycle/FileStamp.h"
#include "platform/ExclusiveRename.h"
#include "platform/FileHolders.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <utility>

namespace {

// A name already taken is rare (the same number drawn within one clock tick): a few draws more
// settle it.
constexpr int kDraws = 8;
// The found names remembered; past that the memory starts again, as a listing is long gone.
constexpr qsizetype kRemembered = 10000;
// How long a rename whose outcome the folder does not tell plainly is looked at again.
constexpr int kLookAgainFor = 3000;
constexpr unsigned long kLookAgainEvery = 200;

FileClaims::Claim claimOf(FileClaims::Result result, const QString& newName = {}, bool unsettled = false)
{
    FileClaims::Claim claim;
    claim.result = result;
    claim.newName = newName;
    claim.unsettled = unsettled;
    return claim;
}

} // namespace

FileClaims::FileClaims(Random& random, Journal& journal, const Clock& clock)
    : m_random(random), m_journal(journal), m_held(clock), m_rename(renameExclusively)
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
        return claimOf(Result::Gone);
    m_random.reseed();
    for (int draw = 0; draw < kDraws; ++draw) {
        const QString newName = handledName(path, kind, m_random.drawNameNumber());
        const Journal::Id record = m_journal.claiming(path, newName, before, kind);
        const RenameOutcome outcome = m_rename(path, newName);
        if (outcome == RenameOutcome::TargetExists) {
            m_journal.closed(record);
            continue;
        }
        const Look look = outcome == RenameOutcome::Renamed ? Look::Made : lookAgain(path, newName, before, outcome);
        if (look == Look::NotMade) {
            m_journal.closed(record);
            if (outcome == RenameOutcome::SourceMissing) {
                m_held.forget(path);
                return claimOf(Result::Gone);
            }
            return refused(path, before);
        }
        Journal::OpenFile claimed;
        claimed.id = record;
        claimed.path = path;
        claimed.newName = newName;
        claimed.kind = kind;
        claimed.stamp = before;
        m_records.insert(newName, claimed);
        m_handledThisCycle.insert(newName);
        if (look == Look::Unsettled) {
            // Its record stays open: the next cycles take it from its new name once that is all
            // the folder shows, or forget the claim once the found name is all it shows.
            m_unfinished.push_back(claimed);
            return claimOf(Result::Refused, {}, true);
        }
        if (m_claimed.size() >= kRemembered)
            m_claimed.clear();
        m_claimed.insert(path);
        m_held.forget(path);
        return claimOf(Result::Claimed, newName);
    }
    return refused(path, before);
}

FileClaims::Claim FileClaims::refused(const QString& path, const FileStamp& stamp)
{
    Claim claim;
    claim.quiet = m_held.refusedQuietly(path, stamp);
    if (!claim.quiet)
        claim.holders = programsHolding(path).join(QStringLiteral(", "));
    return claim;
}

FileClaims::Look FileClaims::lookAgain(const QString& path, const QString& newName, const FileStamp& before,
                                       RenameOutcome outcome) const
{
    // A share may have made the rename and lost its answer, or show for a while what it cached:
    // the file under its new name and none under its found name is a claim made.
    auto made = [&] { return !QFileInfo::exists(path) && FileStamp::of(newName) == before; };
    auto newNameShows = [&] { return FileStamp::of(newName).exists(); };
    // A plain refusal (held open, a read-only folder) leaves nothing to wait for.
    const bool answered = outcome != RenameOutcome::Unanswered;
    QDeadlineTimer deadline(kLookAgainFor);
    for (;;) {
        if (made())
            return Look::Made;
        if (answered && !newNameShows())
            return Look::NotMade;
        if (deadline.hasExpired())
            return newNameShows() ? Look::Unsettled : Look::NotMade;
        QThread::msleep(kLookAgainEvery);
    }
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

void FileClaims::cycleBegins()
{
    // A found name claimed in an earlier cycle is someone else's business when it comes again:
    // a later download, perhaps taken by another station.
    m_claimed.clear();
    m_handledThisCycle.clear();
}

bool FileClaims::madeElsewhere(const Journal::OpenFile& file)
{
    // Another station's new name for the same found name, on the very file (a rename keeps its
    // size and time): the claim was recorded here and the kill came before its rename.
    const QString numberless = handledName(file.path, file.kind, 0);
    const QString extension = QStringLiteral(".") + QFileInfo(numberless).suffix();
    const QString before = QFileInfo(numberless.chopped(extension.size() + 1)).fileName();
    const QDir folder = QFileInfo(file.newName).absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.startsWith(before) || !name.endsWith(extension))
            continue;
        const QStringView number = QStringView(name).sliced(before.size()).chopped(extension.size());
        if (!number.isEmpty() && std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); }) &&
            FileStamp::of(folder.filePath(name)) == file.stamp)
            return true;
    }
    return false;
}

bool FileClaims::takeOrKeep(const Journal::OpenFile& file, std::vector<Unfinished>& taken)
{
    const QFileInfo claimed(file.newName);
    if (claimed.exists()) {
        taken.push_back({file.path, file.newName});
        return true;
    }
    // Only a folder that is there tells that the file is not.
    if (!QFileInfo(claimed.absolutePath()).isDir())
        return false;
    // Under its found name, or another station's new name for it: the claim is recorded before
    // its rename and the kill came between the two (the other station renamed it meanwhile), or
    // it was put back.
    if (FileStamp::of(file.path) == file.stamp || (file.handed.isEmpty() && madeElsewhere(file))) {
        m_records.remove(file.newName);
        m_before.remove(file.newName);
        m_journal.closed(file.id);
        return true;
    }
    // Closed by finished() once its entry names it.
    taken.push_back({file.path, file.newName, true, file.interrupted()});
    return true;
}

std::vector<FileClaims::Unfinished>
FileClaims::takeUnfinished(FileKind kind, const std::function<bool(const QString&)>& accepts)
{
    std::vector<Unfinished> taken;
    std::erase_if(m_unfinished, [&](const Journal::OpenFile& file) {
        if (file.kind != kind || (accepts && !accepts(file.path)))
            return false;
        m_handledThisCycle.insert(file.newName);
        return takeOrKeep(file, taken);
    });
    return taken;
}

std::vector<FileClaims::Unfinished> FileClaims::takeLeftOver()
{
    std::vector<Unfinished> taken;
    std::erase_if(m_unfinished, [&](const Journal::OpenFile& file) {
        if (m_handledThisCycle.contains(file.newName))
            return false;
        return takeOrKeep(file, taken);
    });
    return taken;
}

void FileClaims::leaveForLater(const Unfinished& file)
{
    const auto record = m_records.constFind(file.newName);
    if (record != m_records.constEnd())
        m_unfinished.push_back(m_before.value(file.newName, *record));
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
