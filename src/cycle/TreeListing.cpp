/*
 * Keeps a walked tree's file names case-folded and its folders ranked, so that files can be
 * matched by mask and put in path order without building their paths. After a walk, and after a
 * revisit that returns true, foldNames and rankFolders rebuild tables that run parallel to the
 * tree's files and folders. Matching, path building and ordering then index these tables by file
 * or folder number, so such a number holds only until the next rebuild.
 */
#include "cycle/TreeListing.h"

#include "cycle/WildcardMask.h"
#include "platform/Paths.h"

#include <algorithm>
#include <numeric>

namespace {

// Compares the texts a1 + a2 and b1 + b2 from position `from` on, the two being known equal
// before it.
bool joinedBefore(QStringView a1, QStringView a2, QStringView b1, QStringView b2, qsizetype from)
{
    const qsizetype aSize = a1.size() + a2.size();
    const qsizetype bSize = b1.size() + b2.size();
    for (qsizetype i = from, n = qMin(aSize, bSize); i < n; ++i) {
        const QChar a = i < a1.size() ? a1[i] : a2[i - a1.size()];
        const QChar b = i < b1.size() ? b1[i] : b2[i - b1.size()];
        if (a != b)
            return a < b;
    }
    // Equal up to the shorter one's end: the shorter text goes first, and two equal texts give
    // false, as a sort's comparison must.
    return aSize < bSize;
}

} // namespace

void TreeListing::walk(const QString& root)
{
    m_tree.walk(root);
    foldNames();
    rankFolders();
}

void TreeListing::revisit(const QString& root, const FolderTimeTrust& trust, FileTree::Reading reading)
{
    // On false the tables stay as they are, which holds only while files and folders keep their
    // numbers.
    if (!m_tree.revisit(root, trust, reading))
        return;
    foldNames();
    rankFolders();
}

void TreeListing::foldNames()
{
    m_folded.resize(0);
    m_foldedSpans.clear();
    m_foldedSpans.reserve(m_tree.files().size());
    for (const FileTree::File& file : m_tree.files()) {
        const QStringView name = m_tree.name(file);
        if (isCaseFolded(name)) {
            m_foldedSpans.append({-1, 0});
            continue;
        }
        // Spans hold offsets, not pointers, because the buffer may move as it grows. The names
        // "a.txt", "B.TXT" and "c.PDF" give the spans {-1, 0}, {0, 5} and {5, 5}.
        const qsizetype start = m_folded.size();
        appendCaseFolded(name, m_folded);
        m_foldedSpans.append({start, m_folded.size() - start});
    }
}

void TreeListing::rankFolders()
{
    const qsizetype count = m_tree.folders().size();
    m_prefixes.clear();
    m_foldedPrefixes.clear();
    for (const QString& folder : m_tree.folders()) {
        m_prefixes.append(entryPrefix(folder));
        m_foldedPrefixes.append(caseFolded(m_prefixes.last()));
    }

    QList<qsizetype> byPrefix(count);
    std::iota(byPrefix.begin(), byPrefix.end(), 0);
    std::stable_sort(byPrefix.begin(), byPrefix.end(),
                     [this](qsizetype a, qsizetype b) { return m_foldedPrefixes[a] < m_foldedPrefixes[b]; });
    // The inverse of byPrefix: an order of folders {2, 0, 1} gives the ranks {1, 2, 0}.
    m_rank.resize(count);
    for (qsizetype place = 0; place < count; ++place)
        m_rank[byPrefix[place]] = place;

    // In ascending order the prefixes that begin with a given one follow it in one run.
    m_rankEnd.resize(count);
    // Places whose run has not ended yet, each prefix beginning the next one's. For "a/", "a/b/"
    // and "c/", place 2 closes places 1 and 0, so the ends are 2, 2 and 3.
    QList<qsizetype> open;
    for (qsizetype place = 0; place < count; ++place) {
        const QString& prefix = m_foldedPrefixes[byPrefix[place]];
        while (!open.isEmpty() && !prefix.startsWith(m_foldedPrefixes[byPrefix[open.last()]]))
            m_rankEnd[open.takeLast()] = place;
        open.append(place);
    }
    for (const qsizetype place : open)
        m_rankEnd[place] = count;
}

QString TreeListing::path(qsizetype file) const
{
    const FileTree::File& entry = m_tree.files()[file];
    const QString& prefix = m_prefixes[entry.folder];
    const QStringView name = m_tree.name(entry);
    // Left unset to spare a fill; the two copies below must cover its whole length.
    QString path(prefix.size() + name.size(), Qt::Uninitialized);
    std::copy(prefix.begin(), prefix.end(), path.begin());
    std::copy(name.begin(), name.end(), path.begin() + prefix.size());
    return path;
}

void TreeListing::collectMatches(const QString& mask, QList<qsizetype>& found) const
{
    const WildcardMask matcher(mask);
    for (qsizetype file = 0, count = size(); file < count; ++file)
        if (matcher.matchesFolded(foldedName(file)))
            found.append(file);
}

void TreeListing::appendPaths(const QList<qsizetype>& files, QStringList& found) const
{
    found.reserve(found.size() + files.size());
    for (const qsizetype file : files)
        found.append(path(file));
}

void TreeListing::appendMatchingPaths(const QString& mask, QStringList& found) const
{
    QList<qsizetype> files;
    collectMatches(mask, files);
    appendPaths(files, found);
}

bool TreeListing::pathBefore(qsizetype a, qsizetype b) const
{
    const qsizetype folderA = m_tree.files()[a].folder;
    const qsizetype folderB = m_tree.files()[b].folder;
    if (folderA == folderB)
        return foldedName(a) < foldedName(b);
    // Unless one folder's prefix begins the other's, the paths differ within the prefixes.
    const qsizetype rankA = m_rank[folderA];
    // Ranks decide only for folders outside each other's run. With "a/" at place 0 and its run
    // ending at 2, "c/" at place 2 is decided here, while "a/b/" at place 1 is not.
    const qsizetype rankB = m_rank[folderB];
    if (rankA < rankB ? rankB >= m_rankEnd[rankA] : rankA >= m_rankEnd[rankB])
        return rankA < rankB;
    const QString& prefixA = m_foldedPrefixes[folderA];
    const QString& prefixB = m_foldedPrefixes[folderB];
    // The shorter prefix begins the longer, so comparing starts at its end: "a/" + "c.txt" against
    // "a/b/" + "x.txt" starts at position 2, where "b" puts the subfolder's file first despite its
    // higher rank.
    return joinedBefore(prefixA, foldedName(a), prefixB, foldedName(b), qMin(prefixA.size(), prefixB.size()));
}
