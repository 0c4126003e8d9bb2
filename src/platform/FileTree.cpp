#include "platform/FileTree.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QDirIterator>
#endif

namespace {

using Subfolders = QList<std::pair<QString, QString>>; // each subfolder's path and real path

// Walks each folder before its subfolders; a folder reached twice (a link loop) once only.
class Walker
{
public:
    explicit Walker(FileTree& tree) : m_tree(tree) {}

    // realPath: the folder's path with every link resolved; only a link costs a lookup.
    void walk(const QString& path, const QString& realPath)
    {
        if (m_visited.contains(realPath))
            return;
        m_visited.insert(realPath);
        Subfolders subfolders;
        list(path, realPath, subfolders);
        for (const auto& [subfolder, real] : subfolders)
            walk(subfolder, real);
    }

private:
    // Adds the folder and its files to the tree, and gives its subfolders.
    void list(const QString& path, const QString& realPath, Subfolders& subfolders);

    FileTree& m_tree;
    QSet<QString> m_visited; // real paths of the folders walked
};

#ifdef Q_OS_UNIX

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

// Reads the folder with readdir, whose entry types spare a stat for nearly every entry: the
// walk costs little more than the system calls themselves.
void Walker::list(const QString& path, const QString& realPath, Subfolders& subfolders)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    const qsizetype folder = m_tree.addFolder(path);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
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
}

#else

void Walker::list(const QString& path, const QString& realPath, Subfolders& subfolders)
{
    const qsizetype folder = m_tree.addFolder(path);
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isDir()) {
            const QString real =
                info.isSymLink() ? info.canonicalFilePath() : realPath + QLatin1Char('/') + info.fileName();
            if (!real.isEmpty())
                subfolders.append({info.filePath(), real});
        } else if (info.isFile()) {
            m_tree.addFile(folder, info.fileName());
        }
    }
}

#endif

} // namespace

void FileTree::walk(const QString& root)
{
    m_folders.clear();
    m_files.clear();
    m_names.resize(0); // unlike clear(), keeps the buffer
    const QString real = QFileInfo(root).canonicalFilePath();
    if (!real.isEmpty())
        Walker(*this).walk(root, real);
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
