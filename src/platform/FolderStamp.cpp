/*
 * Reduces what the system reports of a folder to its identity and two times in whole Unix seconds,
 * so that stamps compare field by field. A failed query, or a path naming something other than a
 * folder, gives no stamp. The tree walk takes the clock first, then the stamp, then reads the
 * entries.
 */
#include "platform/FolderStamp.h"

#include <QFile>
#include <ctime>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#ifdef Q_OS_WIN

namespace {

qint64 secondsOf(const FILETIME& time)
{
    const qint64 ticks = (qint64(time.dwHighDateTime) << 32) | time.dwLowDateTime; // 100 ns since 1601
    // Whole seconds since 1970, the fraction dropped: 116444736015000000 ticks give 11644473601 -
    // 11644473600 = 1.
    return ticks / 10000000 - 11644473600LL;
}

} // namespace

std::optional<FolderStamp> folderStamp(const QString& path)
{
    // A folder opens only with backup semantics; sharing everything disturbs no other program.
    const HANDLE folder = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    const bool read = GetFileInformationByHandle(folder, &info);
    CloseHandle(folder);
    // The open succeeds on a plain file too, so the attribute decides; the handle is closed by now
    // on either return.
    if (!read || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return FolderStamp{info.dwVolumeSerialNumber, (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
                       secondsOf(info.ftLastWriteTime), secondsOf(info.ftCreationTime)};
}

#else

namespace {

std::optional<FolderStamp> stampOf(const struct stat& info)
{
    if (!S_ISDIR(info.st_mode))
        return std::nullopt;
    return FolderStamp{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_mtime), qint64(info.st_ctime)};
}

} // namespace

std::optional<FolderStamp> folderStamp(const QString& path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return stampOf(info);
}

// The descriptor stays open and the caller's, which goes on to read the entries through it.
std::optional<FolderStamp> folderStamp(int fd)
{
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    return stampOf(info);
}

#endif

qint64 fileSystemSecondsNow()
{
    return qint64(std::time(nullptr));
}
