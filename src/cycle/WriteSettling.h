#pragma once

#include "cycle/FileFinder.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

// Files that another program may still be writing wait for a later cycle, with no log entry
// and no new name: a label file written line by line, or a download whose empty placeholder
// stands under the final name while the data arrives beside it.
//
// A file is complete when the system told that its writer closed it or that it was moved in
// since the last look at it, or else when its size and modification time stayed the same
// across looks at least kQuietMs apart by the program's own clock; and in either case no other
// program holds it open for writing, where the system tells. The file's own time is never
// compared with the clock: a share's clock may be hours off the machine's.
class WriteSettling
{
public:
    static constexpr qint64 kQuietMs = 2000;
    // An empty file is a browser's placeholder until it stayed empty and unchanged this long.
    static constexpr qint64 kEmptyMs = 10000;
    // A partial download beside the file ("<name>.part", "<name>.crdownload") holds it back
    // until it stayed unchanged this long: a browser that crashed leaves one behind for good.
    static constexpr qint64 kAbandonedPartialMs = 10 * 60 * 1000;
    // What the cycles have not looked at for this long is forgotten.
    static constexpr qint64 kForgetMs = 60 * 1000;

    // The notices come from the finder whose paths the cycle hands over.
    WriteSettling(const Clock& clock, FileFinder& finder);

    // Drops from the list the files a stage would handle that are still being written, and
    // tells whether any such file is left: a list of handled names alone costs one look at
    // each name. Files whose path holds "processado", and files gone, are left in the list.
    bool keepSettled(QStringList& paths);

private:
    // What the last looks saw of a file.
    struct Look
    {
        qint64 size = -1;
        QDateTime modified;
        QDateTime unchangedSince; // by the program's clock
        QDateTime lastLook;
        bool complete = false; // judged so, and unchanged since
    };

    bool isStillBeingWritten(const QString& path, const QDateTime& now, bool closed);
    // The look at the file as it is now; a change starts its quiet time again.
    Look& look(const QString& path, qint64 size, const QDateTime& modified, const QDateTime& now);
    // Whether a partial download beside the file still runs.
    bool hasRunningPartial(const QString& path, const QDateTime& now);
    void forgetOld(const QDateTime& now);

    const Clock& m_clock;
    FileFinder& m_finder;
    QHash<QString, Look> m_looks;
    QHash<QString, QDateTime> m_closed; // told closed or moved in, not looked at since; when told
    QDateTime m_lastForgetting;
};
