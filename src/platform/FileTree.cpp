#include "platform/FileTree.h"

#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cstring>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QDirIterator>
#endif

// Walks each folder before its subfolders; a folder reached twice (a link loop) once only.
// A stamped walk keeps each folder's stamp; given the last stamped walk, it takes over what an
// unchanged folder held instead of reading it.
class FileTree::Walker
{
public:
    struct Earlier
    {
        const FileTree& tree;
        const FolderWatch::Notices& notices;
        QHash<QString, qsizetype> folderAt; // path → index into the tree's folders
    };

    Walker(FileTree& tree, const FolderTimeTrust* trust, const Earlier* earlier)
        : m_tree(tree), m_trust(trust), m_earlier(earlier)
    {
    }

    void walk(const QString& path, const QString& realPath)
    {
        if (m_visited.contains(realPath))
            return;
        m_visited.insert(realPath);
        QList<Subfolder> subfolders;
        if (!takeOver(path, subfolders))
            list(path, realPath, subfolders);
        for (const Subfolder& subfolder : subfolders)
            walk(subfolder.path, subfolder.realPath);
    }

private:
    // Adds the folder and its files to the tree as read from the file system, and gives its
    // subfolders.
    void list(const QString& path, const QString& realPath, QList<Subfolder>& subfolders);
    // Adds the folder as the earlier walk found it, when it cannot have changed since.
    bool takeOver(const QString& path, QList<Subfolder>& subfolders);
    // Starts the folder's entry and, when stamping, its record; `readAt` and `stamp` as read,
    // `fd` the folder open to be read, or -1.
    qsizetype addFolder(const QString& path, const QString& realPath, qint64 readAt,
                        const std::optional<FolderStamp>& stamp, int fd);
    bool keepsFilesOf(const QString& folder) const
    {
        return m_tree.m_leaveOut.isEmpty() || !folder.contains(m_tree.m_leaveOut);
    }
    bool leavesOut(const char* encodedName) const
    {
        return !m_tree.m_leaveOutEncoded.isEmpty() &&
               std::strstr(encodedName, m_tree.m_leaveOutEncoded.constData());
    }
    bool trusts(quint64 device)
    {
        const auto known = m_trustedDevices.constFind(device);
        if (known != m_trustedDevices.constEnd())
            return *known;
        return m_trustedDevices[device] = m_trust->trustsFolderTimes(m_tree.m_folders.last());
    }
    bool toldOfChanges(quint64 device)
    {
        const auto known = m_toldDevices.constFind(device);
        if (known != m_toldDevices.constEnd())
            return *known;
        return m_toldDevices[device] = m_trust->noticesTellChanges(m_tree.m_folders.last());
    }

    FileTree& m_tree;
    const FolderTimeTrust* m_trust; // stamps nothing when null
    const Earlier* m_earlier;
    QSet<QString> m_visited; // real paths of the folders walked
    QHash<quint64, bool> m_trustedDevices;
    QHash<quint64, bool> m_toldDevices;
};

qsizetype FileTree::Walker::addFolder(const QString& path, [[maybe_unused]] const QString& realPath,
                                      qint64 readAt, const std::optional<FolderStamp>& stamp,
                                      [[maybe_unused]] int fd)
{
    const qsizetype folder = m_tree.addFolder(path);
    ++m_tree.m_foldersRead;
    if (m_trust) {
        using Check = FolderRecord::Check;
        FolderRecord record;
        record.firstFile = m_tree.m_files.size();
        // A share's times may lag, but where its notices tell every change, if late, the
        // notice wakes the cycle that reads the folder again; until then it keeps what it held.
        const bool trusted = stamp && trusts(stamp->device);
        const bool told = stamp && !trusted && m_tree.m_watch && toldOfChanges(stamp->device);
        if (trusted || told) {
            record.stamp = *stamp;
            // Watched before its entries are read: a change from then on is told.
#ifdef Q_OS_WIN
            if (m_tree.m_watch)
                record.watch = m_tree.m_watch->watch(realPath);
#else
            if (m_tree.m_watch && fd >= 0)
                record.watch = m_tree.m_watch->watch(fd);
#endif
            if (record.watch >= 0 && (FolderWatch::kToldAtOnce || told))
                record.check = Check::Watch;
            else if (trusted && !isRecent(*stamp, readAt))
                record.check = Check::Stamp;
        }
        m_tree.m_records.append(record);
    }
    return folder;
}

bool FileTree::Walker::takeOver(const QString& path, QList<Subfolder>& subfolders)
{
    if (!m_earlier)
        return false;
    const qsizetype earlier = m_earlier->folderAt.value(path, -1);
    if (earlier < 0)
        return false;
    // A folder renamed along the path may have put another under it.
    if (!m_earlier->tree.isUnchanged(earlier, m_earlier->notices, false))
        return false;
    const FolderRecord& record = m_earlier->tree.m_records[earlier];
    const qsizetype folder = m_tree.addFolder(path);
    FolderRecord kept = record;
    kept.firstFile = m_tree.m_files.size();
    for (qsizetype file = record.firstFile; file < record.firstFile + record.fileCount; ++file)
        m_tree.addFile(folder, m_earlier->tree.name(m_earlier->tree.m_files[file]));
    m_tree.m_records.append(kept);
    subfolders = record.subfolders;
    return true;
}

#ifdef Q_OS_UNIX

namespace {

// The path QDirIterator would give the entry, so that paths look alike whichever way the
// tree was walked.
QString childPath(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

bool isPlainAscii(const char* name)
{
    for (; *name; ++name)
        if (static_cast<unsigned char>(*name) >= 0x80)
            return false;
    return true;
}

enum class EntryType
{
    File,
    Folder,
    Other
};

// Links are followed; a broken link is neither a file nor a folder.
EntryType typeOf(DIR* dir, const dirent& entry)
{
    if (entry.d_type == DT_REG)
        return EntryType::File;
    if (entry.d_type == DT_DIR)
        return EntryType::Folder;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return EntryType::Other;
    struct stat target;
    if (::fstatat(::dirfd(dir), entry.d_name, &target, 0) != 0)
        return EntryType::Other;
    if (S_ISREG(target.st_mode))
        return EntryType::File;
    return S_ISDIR(target.st_mode) ? EntryType::Folder : EntryType::Other;
}

} // namespace

// Reads the folder with readdir, whose entry types spare a stat for nearly every entry: the
// walk costs little more than the system calls themselves.
void FileTree::Walker::list(const QString& path, const QString& realPath, QList<Subfolder>& subfolders)
{
    // The time is taken before the stamp: a change after it is then either seen in the stamp
    // or later than the reading.
    const qint64 readAt = m_trust ? fileSystemSecondsNow() : 0;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    const std::optional<FolderStamp> stamp = m_trust ? folderStamp(fd) : std::nullopt;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    const qsizetype folder = addFolder(path, realPath, readAt, stamp, fd);
    const bool keepsFiles = keepsFilesOf(path);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        // A name left out is looked at no further, unless it may name a folder.
        if (entry->d_type == DT_REG && (!keepsFiles || leavesOut(name)))
            continue;
        const bool ascii = isPlainAscii(name);
        QString decoded;
        if (!ascii) {
            // Paths are built from decoded names: a name the local encoding cannot give back
            // byte for byte names no file the program could reach, and is left out.
            decoded = QFile::decodeName(name);
            if (QFile::encodeName(decoded) != name)
                continue;
        }
        switch (typeOf(dir, *entry)) {
        case EntryType::File:
            if (!keepsFiles || leavesOut(name))
                break;
            if (ascii)
                m_tree.addFile(folder, QLatin1StringView(name));
            else
                m_tree.addFile(folder, decoded);
            break;
        case EntryType::Folder: {
            const QString folderName = ascii ? QString::fromLatin1(name) : decoded;
            const QString child = childPath(path, folderName);
            const QString real = entry->d_type == DT_DIR ? realPath + QLatin1Char('/') + folderName
                                                         : QFileInfo(child).canonicalFilePath();
            if (!real.isEmpty())
                subfolders.append({child, real});
            break;
        }
        case EntryType::Other:
            break;
        }
    }
    ::closedir(dir);
    if (m_trust) {
        FolderRecord& record = m_tree.m_records.last();
        record.fileCount = m_tree.m_files.size() - record.firstFile;
        record.subfolders = subfolders;
    }
}

#else

void FileTree::Walker::list(const QString& path, const QString& realPath, QList<Subfolder>& subfolders)
{
    const qint64 readAt = m_trust ? fileSystemSecondsNow() : 0;
    const std::optional<FolderStamp> stamp = m_trust ? folderStamp(path) : std::nullopt;
    const qsizetype folder = addFolder(path, realPath, readAt, stamp, -1);
    const bool keepsFiles = keepsFilesOf(path);
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isDir()) {
            const QString real =
                info.isSymLink() ? info.canonicalFilePath() : realPath + QLatin1Char('/') + info.fileName();
            if (!real.isEmpty())
                subfolders.append({info.filePath(), real});
        } else if (info.isFile() && keepsFiles &&
                   (m_tree.m_leaveOut.isEmpty() || !info.fileName().contains(m_tree.m_leaveOut))) {
            m_tree.addFile(folder, info.fileName());
        }
    }
    if (m_trust) {
        FolderRecord& record = m_tree.m_records.last();
        record.fileCount = m_tree.m_files.size() - record.firstFile;
        record.subfolders = subfolders;
    }
}

#endif

void FileTree::leaveOutFilesHolding(const QString& text)
{
    m_leaveOut = text;
    m_leaveOutEncoded = QFile::encodeName(text);
}

void FileTree::clear()
{
    m_folders.clear();
    m_files.clear();
    m_names.resize(0); // unlike clear(), keeps the buffer
    m_records.clear();
    m_stampedRoot.reset();
    m_foldersRead = 0;
}

void FileTree::walk(const QString& root)
{
    clear();
    const QString real = QFileInfo(root).canonicalFilePath();
    if (!real.isEmpty())
        Walker(*this, nullptr, nullptr).walk(root, real);
}

void FileTree::useFolderWatch(bool use)
{
    m_useFolderWatch = use;
    if (!use && m_watch) {
        m_watch.reset();
        m_stampedRoot.reset(); // the folders told unchanged by their watches are read again
    } else if (use && !m_watch) {
        m_watch = std::make_unique<FolderWatch>(); // its descriptor is there before the first walk
    }
}

void FileTree::stopWatching()
{
#ifdef Q_OS_WIN
    if (m_watch)
        m_watch->watchTree(QString());
#endif
    m_stampedRoot.reset();
}

bool FileTree::isUnchanged(qsizetype folder, const FolderWatch::Notices& notices, bool samePath) const
{
    const FolderRecord& record = m_records[folder];
    switch (record.check) {
    case FolderRecord::Check::ReadAgain:
        return false;
    case FolderRecord::Check::Watch:
        return !notices.watches.contains(record.watch) && (samePath || isStillAt(folder));
    case FolderRecord::Check::Stamp:
        return folderStamp(m_folders[folder]) == record.stamp;
    }
    Q_UNREACHABLE();
}

bool FileTree::isStillAt(qsizetype folder) const
{
    const std::optional<FolderStamp> now = folderStamp(m_folders[folder]);
    const FolderStamp& then = m_records[folder].stamp;
    return now && now->device == then.device && now->identity == then.identity;
}

bool FileTree::revisit(const QString& root, const FolderTimeTrust& trust, Reading reading)
{
    if (m_useFolderWatch && !m_watch)
        m_watch = std::make_unique<FolderWatch>();
    const FolderWatch::Notices notices = m_watch ? m_watch->takeNotices() : FolderWatch::Notices{};
    if (!notices.closed.isEmpty()) {
        // Every watch belongs to a folder of the last revisit, which made it.
        QHash<int, qsizetype> folderOf;
        for (qsizetype folder = 0; folder < m_records.size(); ++folder)
            if (m_records[folder].watch >= 0)
                folderOf.insert(m_records[folder].watch, folder);
        for (const FolderWatch::Closed& closed : notices.closed) {
            const qsizetype folder = folderOf.value(closed.watch, -1);
            if (folder >= 0)
                m_closedFiles.insert(pathIn(m_folders[folder], closed.name));
        }
    }
    // A root that could not be read leaves no folder that would tell it is back, and nothing
    // inside the tree tells that the root's path names another folder now.
    const bool reusable = reading == Reading::ChangedFolders && m_stampedRoot == root && !notices.lost &&
                          !m_folders.isEmpty() && isStillAt(0);
    if (reusable) {
        // With no change told inside the tree, each folder's path still names the same folder.
        bool anyChanged = false;
        for (qsizetype folder = 0; folder < m_folders.size() && !anyChanged; ++folder)
            anyChanged = !isUnchanged(folder, notices, true);
        if (!anyChanged) {
            m_foldersRead = 0;
            return false;
        }
    }
    FileTree earlierTree;
    Walker::Earlier earlier{earlierTree, notices, {}};
    if (reusable) {
        std::swap(earlierTree.m_folders, m_folders);
        std::swap(earlierTree.m_files, m_files);
        std::swap(earlierTree.m_names, m_names);
        std::swap(earlierTree.m_records, m_records);
        earlier.folderAt.reserve(earlierTree.m_folders.size());
        for (qsizetype folder = 0; folder < earlierTree.m_folders.size(); ++folder)
            earlier.folderAt.insert(earlierTree.m_folders[folder], folder);
    }
    clear();
    const QString real = QFileInfo(root).canonicalFilePath();
#ifdef Q_OS_WIN
    if (m_watch)
        m_watch->watchTree(real); // before the folders are read, as each folder's watch is
#endif
    if (!real.isEmpty())
        Walker(*this, &trust, reusable ? &earlier : nullptr).walk(root, real);
    m_stampedRoot = root;
    if (m_watch) {
        QSet<int> inUse;
        for (const FolderRecord& record : std::as_const(m_records))
            if (record.watch >= 0)
                inUse.insert(record.watch);
        m_watch->keepOnly(inUse);
    }
    return true;
}

qsizetype FileTree::addFolder(const QString& path)
{
    m_folders.append(path);
    return m_folders.size() - 1;
}

void FileTree::addFile(qsizetype folder, QStringView name)
{
    const qsizetype start = m_names.size();
    m_names.append(name.data(), name.size());
    m_files.append({folder, start, name.size()});
}

void FileTree::addFile(qsizetype folder, QLatin1StringView asciiName)
{
    const qsizetype start = m_names.size();
    m_names.resize(start + asciiName.size());
    char16_t* to = reinterpret_cast<char16_t*>(m_names.data()) + start;
    for (qsizetype i = 0; i < asciiName.size(); ++i)
        to[i] = static_cast<unsigned char>(asciiName[i].toLatin1());
    m_files.append({folder, start, asciiName.size()});
}
