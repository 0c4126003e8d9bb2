#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The files of a folder tree at any depth, as one walk of the file system finds them: each
// folder before its subfolders, the entries of a folder in the file system's own order.
// Linked folders and files are followed, but a folder reached twice (a link loop) is walked
// once only. A source tree holds tens of thousands of names and is walked every few seconds,
// so the names are kept one after another in a single buffer rather than a string each.
class FileTree
{
public:
    struct File
    {
        qsizetype folder; // index into folders()
        qsizetype start;  // of the name in the buffer
        qsizetype size;
    };

    // Forgets what an earlier walk found, keeping the memory for this one: a tree is walked
    // every few seconds, and reusing the buffers spares the system handing out fresh pages.
    void walk(const QString& root);

    // Each folder walked, as reached from the root: the root as given, then parent + "/" + name.
    const QStringList& folders() const { return m_folders; }
    const QList<File>& files() const { return m_files; }
    QStringView name(const File& file) const { return QStringView(m_names).sliced(file.start, file.size); }

    qsizetype addFolder(const QString& path);
    void addFile(qsizetype folder, QStringView name);
    // A plain ASCII name, as nearly every name is, widened without a decoder.
    void addFile(qsizetype folder, QLatin1StringView asciiName);

private:
    QStringList m_folders;
    // Qt containers rather than vectors: they grow by realloc, which moves no bytes for large blocks.
    QList<File> m_files;
    QString m_names;
};
