#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Files that another program may still be writing wait for a later cycle, with no log entry
// and no new name: a label file written line by line, or a download whose empty placeholder
// stands under the final name while the data arrives beside it.
namespace WriteSettling {

// How long a file must have been left alone, and how long an empty one waits.
inline constexpr qint64 kQuietMs = 2000;
inline constexpr qint64 kEmptyMs = 10000;

// Whether the file looks unfinished at `now`: changed within kQuietMs; empty and changed within
// kEmptyMs; a download of it still running beside it (its name plus ".part" or ".crdownload");
// or held open for writing by another program, where the system tells.
bool isStillBeingWritten(const QString& path, const QDateTime& now);

// Drops from the list the files a stage would handle that are still being written, and tells
// whether any such file is left: a list of handled names alone costs one look at each name.
bool keepSettled(QStringList& paths, const QDateTime& now);

} // namespace WriteSettling
