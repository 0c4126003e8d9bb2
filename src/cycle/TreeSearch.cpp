#include "cycle/TreeSearch.h"

#include "cycle/WildcardMask.h"

#include <QDir>

void collectMatches(const QList<FolderListing>& listings, const QString& mask, QStringList& found)
{
    const WildcardMask matcher(mask);
    for (const FolderListing& listing : listings) {
        QString prefix;
        for (qsizetype i = 0; i < listing.files.size(); ++i) {
            if (!matcher.matchesFolded(listing.foldedFiles.at(i)))
                continue;
            if (prefix.isEmpty())
                prefix = QDir::toNativeSeparators(listing.folder + QLatin1Char('/'));
            found.append(prefix + listing.files.at(i));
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
