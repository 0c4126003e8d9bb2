#pragma once

#include <QSet>

// Asks the system to tell when entries are added to, removed from or renamed in a folder, and
// when the folder itself goes away. A notice is queued by the change itself, so every change
// made before takeNotices() is in what it gives. Linux only (inotify); elsewhere nothing is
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

    struct Notices
    {
        QSet<int> watches; // of the folders that changed
        bool lost = false; // the queue overflowed: any folder may have changed
    };
    Notices takeNotices();

    // Stops watching every folder whose watch is not among those in use.
    void keepOnly(const QSet<int>& inUse);

private:
    int m_fd = -1;
    QSet<int> m_watches;
    qsizetype m_share = 0;
};
