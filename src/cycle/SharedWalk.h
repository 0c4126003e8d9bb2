#pragma once

#include "cycle/FileFinder.h"
#include "cycle/TreeListing.h"

#include <optional>

// Walks the tree once and serves every search from that walk, until told the tree may have
// changed. A file another program creates meanwhile is found by a later walk. The listing's
// memory is kept from one walk to the next. Sorted searches sort the listing's entries
// before any path is built.
class SharedWalk : public FileFinder
{
public:
    SearchResult find(const QString& folder, const QStringList& masks) override;
    SearchResult findSorted(const QString& folder, const QStringList& masks) override;
    void treeMayHaveChanged() override;

    int walks() const { return m_walks; }

private:
    void walkIfStale(const QString& folder);

    std::optional<QString> m_root; // of the listing, while it is still valid
    TreeListing m_listing;
    int m_walks = 0;
};
