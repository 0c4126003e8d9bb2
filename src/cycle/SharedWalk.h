#pragma once

#include "cycle/FileFinder.h"
#include "cycle/TreeListing.h"
#include "platform/Clock.h"
#include "platform/FolderTimeTrust.h"

#include <optional>

// Walks the tree once and serves every search from that walk, until told the tree may have
// changed. A file another program creates meanwhile is found by a later walk. The listing's
// memory is kept from one walk to the next. Sorted searches sort the listing's entries
// before any path is built.
class SharedWalk : public FileFinder
{
public:
    // Walks the whole tree whenever the listing is stale, and lists every file.
    SharedWalk() = default;
    // Reads again only the folders that may have changed (see FileTree::revisit), and every
    // folder at least once a minute, should a change ever slip by the system's notices and the
    // folders' stamps. Files already handled, which every stage skips, are left out of the
    // listing.
    SharedWalk(const Clock& clock, const FolderTimeTrust& trust);

    SearchResult find(const QString& folder, const QStringList& masks) override;
    SearchResult findSorted(const QString& folder, const QStringList& masks) override;
    void treeMayHaveChanged() override;
    // Told at the revisits, where the system tells (see FileTree::takeClosedFiles).
    QSet<QString> takeClosedFiles() override { return m_listing.takeClosedFiles(); }
    void sourceMissing() override;

    // What becomes readable (Windows: is set) as soon as the system queues a notice of a change
    // in the tree, for the program to start a cycle then; -1 when revisits hear no notices (the
    // whole-tree walk, a system without them, or useFolderWatch(false), which closes it).
    qintptr noticeDescriptor() const { return m_listing.noticeDescriptor(); }

    // Whether revisits ask the system to tell of changes (the default) or read every stamp.
    void useFolderWatch(bool use) { m_listing.useFolderWatch(use); }

    int walks() const { return m_walks; }
    // How many folders the last walk read from the file system.
    qsizetype foldersRead() const { return m_listing.tree().foldersRead(); }

    static constexpr qint64 kEveryFolderMs = 60000;

private:
    void walkIfStale(const QString& folder);

    struct Revisits
    {
        const Clock& clock;
        const FolderTimeTrust& trust;
        QDateTime everyFolderReadAt;
    };

    std::optional<QString> m_root; // of the listing, while it is still valid
    TreeListing m_listing;
    std::optional<Revisits> m_revisits;
    int m_walks = 0;
};
