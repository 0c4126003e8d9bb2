#include "platform/FileTree.h"

#include <QFile>
#include <QFileInfo>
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

namespace {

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

// Reads each folder with readdir, whose entry types spare a stat for nearly every entry: the
// walk costs little more than the system calls themselves.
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
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return;
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return;
        }
        const qsizetype folder = m_tree.addFolder(path);
        QList<std::pair<QString, QString>> subfolders;
        while (const dirent* entry = ::readdir(dir)) {
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            // Paths are built from decoded names: a name the local encoding cannot give back
            // byte for byte names no file the program could reach, and is left out.
            if (!isPlainAscii(name) && QFile::encodeName(QFile::decodeName(name)) != name)
                continue;
            switch (typeOf(dir, *entry)) {
            case Type::File:
                m_tree.addFile(folder, name);
                break;
            case Type::Folder: {
                const QString child = childPath(path, QFile::decodeName(name));
                const QString real = entry->d_type == DT_DIR
                                         ? realPath + QLatin1Char('/') + QFile::decodeName(name)
                                         : QFileInfo(child).canonicalFilePath();
                if (!real.isEmpty())
                    subfolders.append({child, real});
                break;
            }
            case Type::Other:
                break;
            }
        }
        ::closedir(dir);
        for (const auto& [subfolder, real] : subfolders)
            walk(subfolder, real);
    }

private:
    enum class Type
    {
        File,
        Folder,
        Other
    };

    // Links are followed; a broken link is neither a file nor a folder.
    static Type typeOf(DIR* dir, const dirent& entry)
    {
        if (entry.d_type == DT_REG)
            return Type::File;
        if (entry.d_type == DT_DIR)
            return Type::Folder;
        if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
            return Type::Other;
        struct stat target;
        if (::fstatat(::dirfd(dir), entry.d_name, &target, 0) != 0)
            return Type::Other;
        if (S_ISREG(target.st_mode))
            return Type::File;
        return S_ISDIR(target.st_mode) ? Type::Folder : Type::Other;
    }

    FileTree& m_tree;
    QSet<QString> m_visited; // real paths of the folders walked
};

#else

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

        const qsizetype folder = m_tree.addFolder(path);
        QList<std::pair<QString, QString>> subfolders;
        QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            if (info.isDir()) {
                const QString real = info.isSymLink() ? info.canonicalFilePath()
                                                      : realPath + QLatin1Char('/') + info.fileName();
                if (!real.isEmpty())
                    subfolders.append({info.filePath(), real});
            } else if (info.isFile()) {
                m_tree.addFile(folder, info.fileName());
            }
        }
        for (const auto& [subfolder, real] : subfolders)
            walk(subfolder, real);
    }

private:
    FileTree& m_tree;
    QSet<QString> m_visited; // real paths of the folders walked
};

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

void FileTree::addFile(qsizetype folder, const char* encodedName)
{
    const auto length = qsizetype(std::strlen(encodedName));
    for (qsizetype i = 0; i < length; ++i)
        if (static_cast<unsigned char>(encodedName[i]) >= 0x80) // not plain ASCII: decoded as Qt does
            return addFile(folder, QFile::decodeName(QByteArray(encodedName, length)));
    const qsizetype start = m_names.size();
    m_names.resize(start + length);
    char16_t* to = reinterpret_cast<char16_t*>(m_names.data()) + start;
    for (qsizetype i = 0; i < length; ++i)
        to[i] = static_cast<unsigned char>(encodedName[i]);
    m_files.append({folder, start, length});
}
