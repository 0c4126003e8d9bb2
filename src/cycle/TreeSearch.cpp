#include "cycle/TreeSearch.h"

#include "cycle/WildcardMask.h"

#include <algorithm>

void collectMatches(const TreeListing& listing, const QString& mask, QList<qsizetype>& found)
{
    const WildcardMask matcher(mask);
    for (qsizetype file = 0, count = listing.size(); file < count; ++file)
        if (matcher.matchesFolded(listing.foldedName(file)))
            found.append(file);
}

namespace {

void appendPaths(const TreeListing& listing, const QList<qsizetype>& files, QStringList& found)
{
    found.reserve(found.size() + files.size());
    for (const qsizetype file : files)
        found.append(listing.path(file));
}

} // namespace

void TreeSearch::find(const QString& folder, const QString& mask, QStringList& found)
{
    TreeListing listing;
    listing.walk(folder);
    QList<qsizetype> files;
    collectMatches(listing, mask, files);
    appendPaths(listing, files, found);
}

void SharedWalk::walkIfStale(const QString& folder)
{
    if (m_root == folder)
        return;
    m_root.reset(); // until the walk is whole
    m_listing.walk(folder);
    m_root = folder;
    ++m_walks;
}

void SharedWalk::find(const QString& folder, const QString& mask, QStringList& found)
{
    walkIfStale(folder);
    QList<qsizetype> files;
    collectMatches(m_listing, mask, files);
    appendPaths(m_listing, files, found);
}

void SharedWalk::findSorted(const QString& folder, const QStringList& masks, QStringList& found)
{
    found.clear();
    walkIfStale(folder);
    QList<qsizetype> files;
    for (const QString& mask : masks)
        collectMatches(m_listing, mask, files);
    std::stable_sort(files.begin(), files.end(),
                     [this](qsizetype a, qsizetype b) { return m_listing.pathBefore(a, b); });
    appendPaths(m_listing, files, found);
}

void SharedWalk::treeMayHaveChanged()
{
    m_root.reset();
}
