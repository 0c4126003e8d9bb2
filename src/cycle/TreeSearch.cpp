/*
 * Walks the folder anew for each mask and appends the matches, so a file matching two masks can
 * appear twice.
 */
#include "cycle/TreeSearch.h"

#include "cycle/TreeListing.h"

SearchResult TreeSearch::find(const QString& folder, const QStringList& masks)
{
    SearchResult result;
    for (const QString& mask : masks) {
        TreeListing listing;
        listing.walk(folder);
        listing.appendMatchingPaths(mask, result.found);
    }
    return result;
}
