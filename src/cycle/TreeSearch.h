#pragma once

#include "cycle/FileFinder.h"
#include "cycle/FolderWalk.h"

#include <optional>

// Appends the files of the listed tree whose names match the mask, in walk order.
void collectMatches(const TreeListing& listing, const QString& mask, QList<qsizetype>& found);

// Walks the folder tree on every search.
class TreeSearch : public FileFinder
{
public:
    void find(const QString& folder, const QString& mask, QStringList& found) override;
};

// Walks the tree once and serves every search from that walk, until told the tree may have
// changed. A file another program creates meanwhile is found by a later walk. The listing's
// memory is kept from one walk to the next. Sorted searches sort the listing's entries
// before any path is built.
class SharedWalk : public FileFinder
{
public:
    void find(const QString& folder, const QString& mask, QStringList& found) override;
    void findSorted(const QString& folder, const QStringList& masks, QStringList& found) override;
    void treeMayHaveChanged() override;

    int walks() const { return m_walks; }

private:
    void walkIfStale(const QString& folder);

    std::optional<QString> m_root; // of the listing, while it is still valid
    TreeListing m_listing;
    int m_walks = 0;
};
