/*
 * Resolves relative paths against one temporary folder and writes, reads or lists the files there;
 * the folder goes with the object.
 */
#include "support/TempTree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

QString TempTree::write(const QString& relative, const QByteArray& bytes) const
{
    const QString full = m_dir.filePath(relative);
    // Opening a file creates no folders, so the parents are made first.
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return full;
}

QString TempTree::mkdir(const QString& relative) const
{
    const QString full = m_dir.filePath(relative);
    QDir().mkpath(full);
    return full;
}

QByteArray TempTree::read(const QString& relative) const
{
    QFile file(m_dir.filePath(relative));
    // A missing file and an empty one both give empty bytes; exists() tells them apart.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TempTree::exists(const QString& relative) const
{
    return QFileInfo::exists(m_dir.filePath(relative));
}

QStringList TempTree::files() const
{
    QStringList result;
    QDirIterator it(m_dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir root(m_dir.path());
    while (it.hasNext())
        result << root.relativeFilePath(it.next());
    // QDirIterator promises no order; sorting lets tests compare whole lists.
    result.sort();
    return result;
}
