#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <stdexcept>

// What one search gave: the paths found and, when it broke off, why.
struct SearchResult
{
    QStringList found;
    QString failure; // empty when the search went through

    bool failed() const { return !failure.isEmpty(); }
};

// A search that broke off, as the cycle reports it once the stages it feeds have run.
class SearchError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The cycle's file search: the folder and all its subfolders at any depth, files only, names
// matched by masks (see WildcardMask); a folder's own files before its subfolders'.
class FileFinder
{
public:
    virtual ~FileFinder() = default;

    // Every mask's matches, one mask after another, each in walk order. A search that breaks
    // off gives what it found so far.
    virtual SearchResult find(const QString& folder, const QStringList& masks) = 0;

    // The same, sorted (sortPaths); a search that breaks off gives what it found so far,
    // unsorted.
    virtual SearchResult findSorted(const QString& folder, const QStringList& masks);

    // The cycle tells the finder whenever it may have changed the tree (a rename, a deletion,
    // an external program run), so that a finder that keeps a listing walks again.
    virtual void treeMayHaveChanged() {}

    // The files the system told were closed after writing or moved in since the last call,
    // spelt as the searches spell their paths; none where the finder hears no such notices.
    virtual QSet<QString> takeClosedFiles() { return {}; }

    // The source folder is not there: what holds it open (a watch of the tree, on Windows)
    // lets it go, so that the user can remove it and make it again.
    virtual void sourceMissing() {}
};

// Ascending text order with letter case ignored; equal paths keep their order.
void sortPaths(QStringList& paths);
