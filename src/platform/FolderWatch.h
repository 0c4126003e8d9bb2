#pragma once

#include <QList>
#include <QSet>
#include <QString>

// Asks the system to tell when entries are added to, removed from or renamed in a folder, and
// when the folder itself goes away; also which files in it were closed after writing or moved
// in, which tells that they are complete. A notice is queued by the change itself, so every
// change made before takeNotices() is in what it gives. Linux only (inotify); elsewhere nothing is
// watched and folders are told unchanged by their stamps instead.
class FolderWatch
{
public:
    FolderWatch();
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Watches the folder open as `fd` (the very folder read, whatever its path names since);
    // gives its watch, or -1 when the system cannot watch it, or when this watch already has
    // its share of the watches the system allows each user, which other programs need too.
    int watch(int fd);

    struct Closed
    {
        int watch; // of the file's folder
        QString name;
    };
    struct Notices
    {
        QSet<int> watches; // of the folders whose names changed
        // Files closed after writing or moved in. A close alone leaves the names as they were,
        // and so does not count as a change of its folder.
        QList<Closed> closed;
        bool lost = false; // the queue overflowed: any folder may have changed
    };
    Notices takeNotices();

    // Stops watching every folder whose watch is not among those in use.
    void keepOnly(const QSet<int>& inUse);

    // What becomes readable when notices are queued (nonblocking), for an event loop to
    // follow; -1 when nothing is watched.
    int descriptor() const { return m_fd; }

private:
    int m_fd = -1;
    QSet<int> m_watches;
    qsizetype m_share = 0;
};
