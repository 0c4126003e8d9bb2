#pragma once

#include "platform/FolderStamp.h"
#include "platform/FolderTimeTrust.h"
#include "platform/FolderWatch.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <optional>
#include <utility>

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

    // Files whose folder path or name holds the text, letter case significant, are left out of
    // later walks; the folders are still walked. An empty text leaves nothing out.
    void leaveOutFilesHolding(const QString& text);

    // Forgets what an earlier walk found, keeping the memory for this one: a tree is walked
    // every few seconds, and reusing the buffers spares the system handing out fresh pages.
    void walk(const QString& root);

    enum class Reading
    {
        ChangedFolders,
        EveryFolder,
    };
    // Walks the tree keeping what tells whether each folder changed, so that the next revisit
    // reads only the folders that may have: a notice from the system (see FolderWatch), or
    // where a folder is not watched, another stamp or a reading too soon after its last change
    // (isRecent). Folders on a file system whose folder times are not trusted are read every
    // time, unless the system's notices tell its changes (a Windows share: see
    // FolderTimeTrust). The others keep the entries they had. A tree last walked otherwise or
    // from another root is read whole. Gives whether the listing may differ from the last one.
    bool revisit(const QString& root, const FolderTimeTrust& trust,
                 Reading reading = Reading::ChangedFolders);
    // Whether revisits ask the system to tell of changes (the default) or read every stamp.
    void useFolderWatch(bool use);
    // Lets go of the watched tree until the next revisit, which reads every folder. On Windows
    // the watch holds the root open, which keeps it from being removed and made again.
    void stopWatching();
    // The paths of the files the system told were closed after writing or moved in, as told
    // at the revisits since the last call, spelt as the walk spells them; then forgets them.
    QSet<QString> takeClosedFiles() { return std::exchange(m_closedFiles, {}); }
    // What becomes readable when the system queues a notice, while revisits use them; else -1.
    qintptr noticeDescriptor() const { return m_watch ? m_watch->descriptor() : -1; }
    // How many folders the last walk or revisit read from the file system.
    qsizetype foldersRead() const { return m_foldersRead; }

    // Each folder walked, as reached from the root: the root as given, then parent + "/" + name.
    const QStringList& folders() const { return m_folders; }
    const QList<File>& files() const { return m_files; }
    QStringView name(const File& file) const { return QStringView(m_names).sliced(file.start, file.size); }

    qsizetype addFolder(const QString& path);
    void addFile(qsizetype folder, QStringView name);
    // A plain ASCII name, as nearly every name is, widened without a decoder.
    void addFile(qsizetype folder, QLatin1StringView asciiName);

private:
    class Walker;

    struct Subfolder
    {
        QString path;
        QString realPath; // with every link resolved
    };
    // What a stamped walk keeps of each folder, to reuse it while the folder is unchanged.
    struct FolderRecord
    {
        enum class Check
        {
            ReadAgain,
            Watch,
            Stamp,
        };
        Check check = Check::ReadAgain; // how a revisit tells the folder unchanged
        FolderStamp stamp;
        int watch = -1;
        qsizetype firstFile = 0;
        qsizetype fileCount = 0;
        QList<Subfolder> subfolders;
    };

    void clear();
    // Whether the folder of the last stamped walk holds what it held; samePath: known to be
    // the folder its path names.
    bool isUnchanged(qsizetype folder, const FolderWatch::Notices& notices, bool samePath) const;
    // Whether the folder's path still names the folder read.
    bool isStillAt(qsizetype folder) const;

    QStringList m_folders;
    // Qt containers rather than vectors: they grow by realloc, which moves no bytes for large blocks.
    QList<File> m_files;
    QString m_names;
    QList<FolderRecord> m_records; // one per folder after a stamped walk, none otherwise
    std::optional<QString> m_stampedRoot;
    QString m_leaveOut;
    QByteArray m_leaveOutEncoded;
    bool m_useFolderWatch = true;
    std::unique_ptr<FolderWatch> m_watch; // from the first stamped walk on
    QSet<QString> m_closedFiles;
    qsizetype m_foldersRead = 0;
};
