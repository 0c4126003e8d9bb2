#include "cycle/TreeSearch.h"

#include "cycle/WildcardMask.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

void walk(const QString& folder, const WildcardMask& mask, QStringList& found, QSet<QString>& visited)
{
    // A linked folder is followed, but a folder reached twice (a link loop) is walked once.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    visited.insert(canonical);

    QDir dir(folder);
    const QFileInfoList files =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo& file : files)
        if (mask.matches(file.fileName()))
            found.append(QDir::toNativeSeparators(file.filePath()));

    const QFileInfoList folders =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo& sub : folders)
        walk(sub.filePath(), mask, found, visited);
}

} // namespace

void TreeSearch::find(const QString& folder, const QString& mask, QStringList& found)
{
    QSet<QString> visited;
    walk(folder, WildcardMask(mask), found, visited);
}
