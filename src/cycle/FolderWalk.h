#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One folder of a walked tree and the names of the files directly in it, also case-folded,
// since every search of a cycle matches them ignoring letter case.
struct FolderListing
{
    QString folder;
    QStringList files;
    QStringList foldedFiles;
};

// Lists a folder tree at any depth: each folder before its subfolders, in the file system's
// own order. Linked folders are followed, but a folder reached twice (a link loop) once only.
QList<FolderListing> walkTree(const QString& root);
