#include "cycle/TreeSearch.h"

#include "cycle/WildcardMask.h"

#include <QDir>

void collectMatches(const QList<FolderListing>& listings, const QString& mask, QStringList& found)
{
    const WildcardMask matcher(mask);
    for (const FolderListing& listing : listings) {
        const QDir folder(listing.folder);
        for (const QString& name : listing.files)
            if (matcher.matches(name))
                found.append(QDir::toNativeSeparators(folder.filePath(name)));
    }
}

void TreeSearch::find(const QString& folder, const QString& mask, QStringList& found)
{
    collectMatches(walkTree(folder), mask, found);
}

void SharedWalk::find(const QString& folder, const QString& mask, QStringList& found)
{
    if (m_root != folder) {
        m_listings = walkTree(folder);
        m_root = folder;
        ++m_walks;
    }
    collectMatches(m_listings, mask, found);
}

void SharedWalk::treeMayHaveChanged()
{
    m_root.reset();
    m_listings.clear();
    m_listings.squeeze();
}
