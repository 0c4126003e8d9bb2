#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QString>

// What tells one file under a name from another put there later: its size and modification
// time, which a rename keeps. A missing file has no size.
struct FileStamp
{
    qint64 size = -1;
    QDateTime modified;

    bool exists() const { return size >= 0; }
    friend bool operator==(const FileStamp&, const FileStamp&) = default;

    static FileStamp of(const QString& path)
    {
        const QFileInfo file(path);
        if (!file.exists())
            return {};
        return {file.size(), file.lastModified()};
    }
};
