#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

class SearchError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The cycle's file search: the folder and all its subfolders at any depth, files only, names
// matched by a mask (see WildcardMask); a folder's own files before its subfolders'. Matches
// are appended to the list, which is not emptied first. Throws SearchError when it fails.
class FileFinder
{
public:
    virtual ~FileFinder() = default;

    virtual void find(const QString& folder, const QString& mask, QStringList& found) = 0;

    // The list becomes every mask's matches, one mask after another, then sorted (sortPaths).
    // A failed search leaves the matches found so far, unsorted, and throws.
    virtual void findSorted(const QString& folder, const QStringList& masks, QStringList& found);

    // The cycle tells the finder whenever it may have changed the tree (a rename, a deletion,
    // an external program run), so that a finder that keeps a listing walks again.
    virtual void treeMayHaveChanged() {}
};

// Ascending text order with letter case ignored; equal paths keep their order.
void sortPaths(QStringList& paths);
