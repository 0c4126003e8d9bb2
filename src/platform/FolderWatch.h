#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>

// Asks the system to tell when entries are added to, removed from or renamed in a folder, and
// when the folder itself goes away; also which files in it were closed after writing or moved
// in, which tells that they are complete. Linux: inotify, a watch for each folder; a notice is
// queued by the change itself, so every change made before takeNotices() is in what it gives
// (kToldAtOnce). Windows: ReadDirectoryChangesW on the tree's root; a notice comes a moment
// after its change (the system completes the waiting call; Wine's server relays it), so
// folders are still told unchanged by their stamps, and the notices wake the cycles and tell
// the files written or moved in. Elsewhere nothing is watched.
class FolderWatch
{
public:
#ifdef Q_OS_LINUX
    static constexpr bool kToldAtOnce = true;
#else
    static constexpr bool kToldAtOnce = false;
#endif

    FolderWatch();
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

#ifdef Q_OS_WIN
    // Watches the tree under the folder, spelt with every link resolved; changes from here on
    // are told. An empty path, or another root, stops watching the last one.
    void watchTree(const QString& realRoot);
    // Gives the folder of the watched tree its watch, or -1 when it is not in that tree (a link
    // leading out of it). `realPath` spelt as the root was, with '/'.
    int watch(const QString& realPath);
#else
    // Watches the folder open as `fd` (the very folder read, whatever its path names since);
    // gives its watch, or -1 when the system cannot watch it, or when this watch already has
    // its share of the watches the system allows each user, which other programs need too.
    int watch(int fd);
#endif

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

    // What an event loop follows to learn that notices are queued: a descriptor that becomes
    // readable (nonblocking), or on Windows an event that is set; -1 when nothing is watched.
    qintptr descriptor() const
    {
        return m_fd;
    }

private:
    qintptr m_fd = -1;
#ifdef Q_OS_WIN
    struct Tree; // the root open, and the call waiting for its changes
    void stopTree();
    void issue();
    std::unique_ptr<Tree> m_tree;
    QHash<QString, int> m_folders; // case-folded path within the tree → its watch
    int m_lastWatch = -1;
#else
    QSet<int> m_watches;
    qsizetype m_share = 0;
#endif
};
