#pragma once

#include "cycle/FileClaims.h"
#include "cycle/PrintLog.h"

#include <QString>
#include <QStringList>

// The life of one claimed file in the stage handling it, from its claim (or the run before's)
// to its end. The stage tells each step; this alone decides what a stop, a failure or a record
// that cannot be written may do to the file:
// - before the first hand-over it may be put back (its found name again) or given back;
// - from the first hand-over on, never: a print command stopped, killed, timed out or crashed
//   may have printed, so its part is told as "may have printed", and what is left of the file
//   waits, under its new name and still open in the journal, for a later cycle or start.
// The file's work ends with this object, unless it was put back or waits.
class ClaimedFile
{
public:
    // `item` is the file's entry in the log; the entries after it are the file's own.
    ClaimedFile(FileClaims& claims, PrintLog& log, QString path, QString newName, int item);
    ~ClaimedFile();
    ClaimedFile(const ClaimedFile&) = delete;
    ClaimedFile& operator=(const ClaimedFile&) = delete;

    const QString& path() const { return m_path; }
    const QString& newName() const { return m_newName; }
    int item() const { return m_item; }

    // An earlier handling handed this part over: it went out, or may have; never sent again.
    bool handedBefore(const QString& part) const;
    // A part of it may have printed without its end being seen, now or in an earlier handling.
    bool interrupted() const;
    // Whether anything of it was handed over, now or before: then it can no longer be undone.
    bool anyHanded() const;

    // Recorded before the part goes to `printer`. When the record cannot be written the file is
    // put back, or waits when something of it went out already; its entry says why, and the
    // JournalError goes on, to stop the cycles.
    void handing(const QString& part, const QString& printer);
    // The part's print command could not be started: nothing of it went out.
    void notHanded(const QString& part);
    // The part's print command ended and told whether it printed.
    void ended(const QString& part);
    // The part's print command was stopped, killed, timed out or crashed: it may have printed.
    void endUnknown(const QString& part);

    // A stop ended one of its programs: put back when nothing of it was handed over, else the
    // rest waits. Its entries go either way: the handling that finishes it writes its own.
    void stopped();
    // A program could not run, or died while this program runs on: the file is taken again by a
    // later cycle, under its found name when nothing of it was handed over. Its entry names it as
    // it is now, with the error; the entries after it go.
    void giveBack(const QString& errorText);

private:
    enum class State
    {
        Working,
        PutBack,
        Waiting,
    };
    void putBack();
    void waitForLater();
    // Writes a record through `write`; when it cannot be written the file is given back with
    // the disk's error, and the JournalError goes on.
    template <typename Write> void record(Write write);

    FileClaims& m_claims;
    PrintLog& m_log;
    QString m_path;
    QString m_newName;
    int m_item;
    State m_state = State::Working;
    QStringList m_handed; // in this handling
    QStringList m_ended;
    bool m_unknownEnd = false;
};
