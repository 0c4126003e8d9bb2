/*
 * Walks a folder tree depth first, following links, and gathers each folder's file names as found
 * and case-folded. The recursion shares one Walker, which holds the listings so far and the
 * resolved paths already walked. walkTree starts it at the root's canonical path and moves the
 * listings out.
 */
#include "cycle/FolderWalk.h"

#include "cycle/WildcardMask.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

namespace {

struct Walker
{
    QList<FolderListing> listings;
    QSet<QString> visited; // real paths of the folders walked

    // realPath: the folder's path with every link resolved; only a link costs a lookup.
    void walk(const QString& folder, const QString& realPath)
    {
        // With a link in /a/b back to /a, the link resolves to /a, already visited, so the
        // recursion ends here.
        if (visited.contains(realPath))
            return;
        visited.insert(realPath);

        FolderListing listing{folder, {}, {}};
        QList<std::pair<QString, QString>> subfolders;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            if (info.isDir()) {
                const QString real = info.isSymLink() ? info.canonicalFilePath()
                                                      : realPath + QLatin1Char('/') + info.fileName();
                if (!real.isEmpty())
                    subfolders.append({info.filePath(), real});
            } else if (info.isFile()) {
                listing.files.append(info.fileName());
                listing.foldedFiles.append(caseFolded(listing.files.last()));
            }
        }
        // Appended before the recursion, so that a folder precedes its subfolders.
        listings.append(std::move(listing));
        for (const auto& [path, real] : subfolders)
            walk(path, real);
    }
};

} // namespace

QList<FolderListing> walkTree(const QString& root)
{
    Walker walker;
    const QString real = QFileInfo(root).canonicalFilePath();
    // A root that does not exist has no canonical path and gives an empty list.
    if (!real.isEmpty())
        walker.walk(root, real);
    return std::move(walker.listings);
}
