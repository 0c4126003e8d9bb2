#include "cycle/TreeSearch.h"

#include "cycle/WildcardMask.h"

#include <QDir>

void collectMatches(const QList<FolderListing>& listings, const QString& mask, QStringList& found)
{
    const WildcardMask matcher(mask);
    for (const FolderListing& listing : listings) {
        QString prefix;
        for (const QString& name : listing.files) {
            if (!matcher.matches(name))
                continue;
            if (prefix.isEmpty())
                prefix = QDir::toNativeSeparators(listing.folder + QLatin1Char('/'));
            found.append(prefix + name);
        }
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
