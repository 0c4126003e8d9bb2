#pragma once

#include "cycle/FileFinder.h"
#include "cycle/FolderWalk.h"

#include <optional>

// Appends the files of the listed tree whose names match the mask, in walk order.
void collectMatches(const QList<FolderListing>& listings, const QString& mask, QStringList& found);

// Walks the folder tree on every search.
class TreeSearch : public FileFinder
{
public:
    void find(const QString& folder, const QString& mask, QStringList& found) override;
};

// Walks the tree once and serves every search from that walk, until told the tree may have
// changed. A file another program creates meanwhile is found by a later walk.
class SharedWalk : public FileFinder
{
public:
    void find(const QString& folder, const QString& mask, QStringList& found) override;
    void treeMayHaveChanged() override;

    int walks() const { return m_walks; }

private:
    std::optional<QString> m_root;
    QList<FolderListing> m_listings;
    int m_walks = 0;
};
