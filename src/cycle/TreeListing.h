#pragma once

#include "platform/FileTree.h"

#include <QList>
#include <QString>
#include <QStringList>

// A walked folder tree (see FileTree) whose file names are also kept case-folded, since every
// search of a cycle matches them ignoring letter case and sorts its matches the same way.
class TreeListing
{
public:
    // Walks the tree anew, keeping the memory of the last walk (see FileTree::walk).
    void walk(const QString& root);
    // Reads again what may have changed since the last revisit (see FileTree::revisit).
    void revisit(const QString& root, const FolderTimeTrust& trust, FileTree::Reading reading);
    // Leaves files out of later walks (see FileTree::leaveOutFilesHolding).
    void leaveOutFilesHolding(const QString& text) { m_tree.leaveOutFilesHolding(text); }
    void useFolderWatch(bool use) { m_tree.useFolderWatch(use); }
    void stopWatching() { m_tree.stopWatching(); }
    QSet<QString> takeClosedFiles() { return m_tree.takeClosedFiles(); }
    qintptr noticeDescriptor() const { return m_tree.noticeDescriptor(); }

    const FileTree& tree() const { return m_tree; }
    qsizetype size() const { return m_tree.files().size(); }
    QStringView foldedName(qsizetype file) const
    {
        const Span span = m_foldedSpans[file];
        if (span.start < 0)
            return m_tree.name(m_tree.files()[file]);
        return QStringView(m_folded).sliced(span.start, span.size);
    }
    // The file's path as the search gives it: its folder, a separator and its name.
    QString path(qsizetype file) const;
    // Appends the files whose names match the mask, in walk order.
    void collectMatches(const QString& mask, QList<qsizetype>& found) const;
    // Appends the files' paths.
    void appendPaths(const QList<qsizetype>& files, QStringList& found) const;
    // Appends the paths of the files whose names match the mask, in walk order.
    void appendMatchingPaths(const QString& mask, QStringList& found) const;
    // Whether file a's path comes before file b's with letter case ignored, as comparing the
    // case-folded paths would say, without building either path.
    bool pathBefore(qsizetype a, qsizetype b) const;

private:
    void foldNames();
    void rankFolders();

    FileTree m_tree;
    struct Span
    {
        qsizetype start; // -1: the name is folded already, as nearly every name is
        qsizetype size;
    };
    QString m_folded;
    QList<Span> m_foldedSpans;
    QStringList m_prefixes;       // each folder's path and separator, as paths begin
    QStringList m_foldedPrefixes; // the same, case-folded
    // Each folder's place among the folded prefixes in ascending order, and, at each place,
    // the end of the run of places whose prefixes begin with that one (its subfolders).
    QList<qsizetype> m_rank;
    QList<qsizetype> m_rankEnd;
};
