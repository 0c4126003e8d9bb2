#pragma once

#include "cycle/HandledName.h"
#include "cycle/HeldFiles.h"
#include "cycle/Journal.h"
#include "cycle/LogTexts.h"
#include "platform/Clock.h"
#include "platform/ExclusiveRename.h"
#include "platform/Random.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Gives each file its new name before anything of it runs or prints: the claim. The rename is
// one step of the file system that never replaces and never copies, so when two stations watch
// one folder, whoever renames first owns the file and the other leaves it alone.
//
// Each claim, each part of a file handed to a printer and each end is recorded in the journal
// first. The files a killed run left claimed are handed back to their stages at the next start:
// the parts that run handed over are never printed again, the others are.
class FileClaims
{
public:
    // Reads back what the run before left open in the journal. The clock times how long a file
    // held open by another program has refused its claim.
    FileClaims(Random& random, Journal& journal, const Clock& clock = systemClock());

    enum class Result
    {
        Claimed,
        Gone,    // nothing under its name any more: someone else took it; no entry, no error
        Refused, // it keeps its name (held open, a read-only folder): nothing of it may run
    };

    struct Claim
    {
        Result result = Result::Refused;
        QString newName; // the name it has now when claimed
        // Refused for now: the folder did not tell whether the rename was made. The next cycles
        // settle it; its record stays open until then.
        bool unsettled = false;
        // Refused for a moment only so far (see HeldFiles): no entry, and the next cycle tries again.
        bool quiet = false;
        // The programs holding it open, where the system tells.
        QString holders;

        // Whether the log hears of it: not of a file gone, nor of a refusal still quiet.
        bool isNews() const { return result == Result::Claimed || (result == Result::Refused && !quiet); }

        // What a refused claim's entry gets.
        QString refusal() const
        {
            if (unsettled)
                return LogTexts::kRenameUnsettled;
            if (!holders.isEmpty())
                return LogTexts::kRenameError + LogTexts::kCauseSeparator + QStringLiteral("feche o arquivo em ") +
                       holders;
            return LogTexts::kRenameError;
        }
    };

    // Draws the file's new name (reseeded from the clock, as every stage does) and renames it.
    // A new name already taken draws another number. A rename whose outcome the folder does not
    // tell plainly is looked at again for a few seconds. Throws JournalError, renaming nothing,
    // when the claim cannot be recorded.
    // A refusal is quiet for the first HeldFiles::kQuietMs of a file's refusals.
    Claim claim(const QString& path, FileKind kind);

    // How claims rename; the file system's no-replace rename unless a test says otherwise.
    using Rename = std::function<RenameOutcome(const QString& from, const QString& to)>;
    void setRename(Rename rename) { m_rename = std::move(rename); }

    // Gives a claimed file its found name back, so that it is taken anew: nothing of it was
    // handed over (ClaimedFile sees to that). False when it refuses.
    bool release(const QString& path, const QString& newName);

    // A file part of which was handed over in this handling keeps its new name and stays open:
    // a later cycle, or the next start, sends what is left (`handed` never again, and those
    // not `ended` told as "may have printed").
    void wait(const QString& newName, const QStringList& handed, const QStringList& ended);

    // Whether this program claimed the file under that found name: a second listing of a file
    // it took, as opposed to one another program took.
    bool claimedHere(const QString& path) const { return m_claimed.contains(path); }

    // A part of a claimed file ("etiqueta", "linha 2") is about to go to `printer`, and has
    // gone. Recorded before the step; throw JournalError when that fails.
    void handing(const QString& newName, const QString& part, const QString& printer);
    void ended(const QString& newName, const QString& part);
    // The part's print command could not be started after all: it was not handed over.
    void notHanded(const QString& newName, const QString& part);
    // The file's work is over, whatever its outcome. `whenFinished` runs first, every time.
    void finished(const QString& newName) noexcept;
    void setWhenFinished(std::function<void()> whenFinished) { m_whenFinished = std::move(whenFinished); }

    // A file sent again from the log, recorded before it goes (throws JournalError when that
    // fails), and the end of its print command.
    Journal::Id reprinting(const QString& file, const QString& printer)
    {
        return m_journal.reprinting(file, printer);
    }
    void reprinted(Journal::Id reprint) noexcept { m_journal.closed(reprint); }

    // A file the run before claimed and left unfinished, to be handled from its new name.
    struct Unfinished
    {
        QString path;
        QString newName;
        // Gone from a folder that is there: its work is over, and its entry names it.
        bool gone = false;
        bool interrupted = false; // a part of it may have printed
    };
    // Those of the kind (and, where given, whose found name `accepts`), each handed out once.
    // One whose folder cannot be reached (a share not up yet) stays open and waits for the
    // folder; one whose claim never came to its rename is forgotten, as its found name is back.
    std::vector<Unfinished> takeUnfinished(FileKind kind,
                                           const std::function<bool(const QString&)>& accepts = {});
    // One taken that its stage could not come to this cycle (it ended early): the next takes it.
    void leaveForLater(const Unfinished& file);
    // A new cycle: what the stages claim and ask for is counted anew.
    void cycleBegins();
    // After a cycle in which every stage ran: the unfinished files no stage claimed or asked for
    // in it (their stage switched off since), classified as takeUnfinished does.
    std::vector<Unfinished> takeLeftOver();
    // The run before handed this part over: it is not printed again.
    bool handedBefore(const QString& newName, const QString& part) const;
    bool handedAnyBefore(const QString& newName) const;
    // The run before handed a part of it over and never saw its end: it may have printed.
    bool interruptedBefore(const QString& newName) const;
    // How many files the run before left that way.
    int interruptedCount() const { return m_interruptedCount; }
    // The files whose reprint the run before handed over and never saw end, counted above.
    const QStringList& interruptedReprints() const { return m_interruptedReprints; }
    // Their entries are in the log and on the disk: their records close. Until then a kill
    // leaves them to the next start to name.
    void interruptedReprintsNamed() noexcept;

    // Why the journal can no longer be written, in words; empty while it can.
    const QString& journalFailure() const { return m_journal.failure(); }

private:
    enum class Look
    {
        Made,
        NotMade,
        Unsettled, // both names still show
    };
    Look lookAgain(const QString& path, const QString& newName, const FileStamp& before,
                   RenameOutcome outcome) const;
    // Into `taken` when it can be settled now (there, or gone from a folder that is there), or
    // forgotten when it is back under its found name; false while its folder cannot be reached.
    // Its found name was renamed by another station under a name of its own.
    static bool madeElsewhere(const Journal::OpenFile& file);
    bool takeOrKeep(const Journal::OpenFile& file, std::vector<Unfinished>& taken);
    Journal::Id recordOf(const QString& newName) const { return m_records.value(newName).id; }

    Claim refused(const QString& path, const FileStamp& stamp);

    Random& m_random;
    Journal& m_journal;
    HeldFiles m_held;
    Rename m_rename;
    QSet<QString> m_claimed;
    QHash<QString, Journal::OpenFile> m_records; // by new name, while the file's work runs
    QHash<QString, Journal::OpenFile> m_before;  // by new name: what the run before left of it
    std::vector<Journal::OpenFile> m_unfinished;
    QSet<QString> m_waiting; // new names given back to m_unfinished: their work is not over
    // New names claimed or asked for by a running stage in the cycle at hand.
    QSet<QString> m_handledThisCycle;
    int m_interruptedCount = 0;
    QStringList m_interruptedReprints;
    QList<Journal::Id> m_reprintRecords; // theirs, open until they are named
    std::function<void()> m_whenFinished;
};
