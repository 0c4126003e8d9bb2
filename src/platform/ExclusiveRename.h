#pragma once

#include <QString>

// What a rename that never replaces and never copies did.
enum class RenameOutcome
{
    Renamed,
    SourceMissing, // nothing under the old name (taken by someone else, or deleted)
    TargetExists,  // the new name is already taken: nothing was changed
    Refused,       // the system refused it (held open, read-only, another drive)
    Unanswered,    // a share's error or time-out: it may have been made all the same
};

// Gives the file its new name in one step of the file system: it fails rather than replace a
// file under the new name, and rather than fall back to a copy and a delete, as QFile::rename
// does. So of two programs renaming one file, exactly one succeeds. Where the file system has no
// no-replace rename (a share), it is a plain rename to a name that is not there.
RenameOutcome renameExclusively(const QString& from, const QString& to);
