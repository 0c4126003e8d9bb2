#include "cycle/FileFinder.h"

#include "cycle/WildcardMask.h"

#include <algorithm>
#include <vector>

SearchResult FileFinder::findSorted(const QString& folder, const QStringList& masks)
{
    SearchResult result = find(folder, masks);
    if (!result.failed())
        sortPaths(result.found);
    return result;
}

void sortPaths(QStringList& paths)
{
    // Comparing case-folded keys gives the same order as a case-insensitive compare, at a
    // fraction of its cost on long lists.
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(static_cast<size_t>(paths.size()));
    for (QString& path : paths)
        keyed.emplace_back(caseFolded(path), std::move(path));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype i = 0; i < paths.size(); ++i)
        paths[i] = std::move(keyed[static_cast<size_t>(i)].second);
}
