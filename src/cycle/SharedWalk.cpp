#include "cycle/SharedWalk.h"

#include <algorithm>

void SharedWalk::walkIfStale(const QString& folder)
{
    if (m_root == folder)
        return;
    m_root.reset(); // until the walk is whole
    m_listing.walk(folder);
    m_root = folder;
    ++m_walks;
}

SearchResult SharedWalk::find(const QString& folder, const QStringList& masks)
{
    walkIfStale(folder);
    SearchResult result;
    for (const QString& mask : masks)
        m_listing.appendMatchingPaths(mask, result.found);
    return result;
}

SearchResult SharedWalk::findSorted(const QString& folder, const QStringList& masks)
{
    walkIfStale(folder);
    QList<qsizetype> files;
    for (const QString& mask : masks)
        m_listing.collectMatches(mask, files);
    std::stable_sort(files.begin(), files.end(),
                     [this](qsizetype a, qsizetype b) { return m_listing.pathBefore(a, b); });
    SearchResult result;
    m_listing.appendPaths(files, result.found);
    return result;
}

void SharedWalk::treeMayHaveChanged()
{
    m_root.reset();
}
