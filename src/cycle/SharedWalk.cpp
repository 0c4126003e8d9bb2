/*
 * Answers searches from one stored listing of a folder tree. m_root names the folder the listing
 * belongs to and is empty while there is no valid one; both searches pass through walkIfStale(),
 * which rebuilds the listing then or when another folder is asked for.
 */
#include "cycle/SharedWalk.h"

#include "cycle/HandledName.h"

#include <algorithm>

SharedWalk::SharedWalk(const Clock& clock, const FolderTimeTrust& trust)
    : m_revisits(Revisits{clock, trust, {}})
{
    m_listing.leaveOutFilesHolding(kHandledMark);
    m_listing.useFolderWatch(true);
}

void SharedWalk::walkIfStale(const QString& folder)
{
    if (m_root == folder)
        return;
    m_root.reset(); // until the walk is whole
    if (m_revisits) {
        const QDateTime now = m_revisits->clock.now();
        // With a last whole reading at 12:00:00, 12:00:59 reads changed folders only and 12:01:00
        // reads all.
        const QDateTime& last = m_revisits->everyFolderReadAt;
        // Either way: a clock set back must not put the next whole reading off.
        const bool everyFolder = !last.isValid() || qAbs(last.msecsTo(now)) >= kEveryFolderMs;
        m_listing.revisit(folder, m_revisits->trust,
                          everyFolder ? FileTree::Reading::EveryFolder : FileTree::Reading::ChangedFolders);
        // Noted only after the revisit returns, so one that throws leaves the whole reading due.
        if (everyFolder)
            m_revisits->everyFolderReadAt = now;
    } else {
        m_listing.walk(folder);
    }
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
    // The matches of all masks are sorted as one list, whereas find() keeps them in mask order.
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

void SharedWalk::sourceMissing()
{
    m_root.reset();
    m_listing.stopWatching();
}
