#include "cycle/FolderWalk.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

namespace {

void walk(const QString& folder, QList<FolderListing>& listings, QSet<QString>& visited)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    visited.insert(canonical);

    FolderListing listing{folder, {}};
    QStringList subfolders;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isDir())
            subfolders.append(info.filePath());
        else if (info.isFile())
            listing.files.append(info.fileName());
    }
    listings.append(std::move(listing));
    for (const QString& subfolder : subfolders)
        walk(subfolder, listings, visited);
}

} // namespace

QList<FolderListing> walkTree(const QString& root)
{
    QList<FolderListing> listings;
    QSet<QString> visited;
    walk(root, listings, visited);
    return listings;
}
