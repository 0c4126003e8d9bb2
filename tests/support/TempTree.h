#pragma once

#include "support/QtPrinting.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

// A temporary folder tree for a test: files are created by relative path.
class TempTree
{
public:
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& relative) const { return m_dir.filePath(relative); }
    // The path as the program shows it, in its log for one: with the system's separators.
    QString shownPath(const QString& relative) const { return QDir::toNativeSeparators(filePath(relative)); }

    // Creates the file (and its folders) with the given bytes; returns its full path.
    QString write(const QString& relative, const QByteArray& bytes = QByteArray()) const;
    QString mkdir(const QString& relative) const;
    QByteArray read(const QString& relative) const;
    bool exists(const QString& relative) const;
    // File names below the root, relative, sorted.
    QStringList files() const;

private:
    QTemporaryDir m_dir;
};
