#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// What tells that a folder's entries may have changed since it was read: which folder it is
// on disk, and when its entries and its own record last changed. Adding, removing or renaming
// an entry changes both times; a folder replaced by another under the same name is another
// folder. Times are kept in whole seconds, the coarsest a trusted file system keeps them, so
// that the rule for recent changes (see isRecent) holds on all of them alike.
struct FolderStamp
{
    quint64 device = 0;
    quint64 identity = 0; // the inode, or the file index on Windows
    qint64 modified = 0;  // seconds
    qint64 changed = 0;   // seconds; on Windows, when it was made

    bool operator==(const FolderStamp&) const = default;
};

// The stamp of the folder at the path, links followed; nothing when it cannot be read.
std::optional<FolderStamp> folderStamp(const QString& path);
#ifdef Q_OS_UNIX
// The stamp of the folder open as `fd`, so that it is the very folder read.
std::optional<FolderStamp> folderStamp(int fd);
#endif

// The file system's clock, in the stamps' seconds.
qint64 fileSystemSecondsNow();

// Whether a folder stamped so, and read at `readAt`, may still change without its stamp showing
// it: a change within the same second as its last one leaves the stamp as it was. A folder whose
// last change is at least two whole seconds older than its reading is safe.
inline bool isRecent(const FolderStamp& stamp, qint64 readAt)
{
    return qMax(stamp.modified, stamp.changed) >= readAt - 1;
}
