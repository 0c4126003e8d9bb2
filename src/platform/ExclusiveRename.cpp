#include "platform/ExclusiveRename.h"

#include <QFile>

#if defined(Q_OS_WIN)
#include <QDir>
#include <windows.h>
#elif defined(Q_OS_LINUX)
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

RenameOutcome renameExclusively(const QString& from, const QString& to)
{
#if defined(Q_OS_WIN)
    const std::wstring source = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring target = QDir::toNativeSeparators(to).toStdWString();
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of copying, and
    // without MOVEFILE_REPLACE_EXISTING an existing target is never replaced.
    if (MoveFileExW(source.c_str(), target.c_str(), 0))
        return RenameOutcome::Renamed;
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return RenameOutcome::SourceMissing;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return RenameOutcome::TargetExists;
    case ERROR_UNEXP_NET_ERR:
    case ERROR_NETNAME_DELETED:
    case ERROR_SEM_TIMEOUT:
    case ERROR_NETWORK_BUSY:
    case ERROR_CONNECTION_ABORTED:
    case ERROR_NETWORK_UNREACHABLE:
    case ERROR_HOST_UNREACHABLE:
    case ERROR_IO_DEVICE:
        return RenameOutcome::Unanswered;
    default:
        return RenameOutcome::Refused;
    }
#elif defined(Q_OS_LINUX)
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return RenameOutcome::Renamed;
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // A file system without the no-replace flag (NFS and SMB shares): a plain rename after a
        // look. It is one step, so of two stations renaming one file exactly one finds it under
        // its found name, and the names drawn differ by station, so neither replaces the other's.
        // Never link-then-unlink: a kill between the two would leave the file under both names,
        // and SMB has no hard links at all.
        struct stat existing;
        if (::lstat(target.constData(), &existing) == 0)
            return RenameOutcome::TargetExists;
        if (::rename(source.constData(), target.constData()) == 0)
            return RenameOutcome::Renamed;
        error = errno;
    }
    switch (error) {
    case ENOENT:
        return RenameOutcome::SourceMissing;
    case EEXIST:
    case ENOTEMPTY:
        return RenameOutcome::TargetExists;
    case EIO:
    case ETIMEDOUT:
    case ESTALE:
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ECONNRESET:
    case ECONNABORTED:
    case EREMOTEIO:
        return RenameOutcome::Unanswered;
    default:
        return RenameOutcome::Refused;
    }
#else
    if (QFile::exists(to))
        return RenameOutcome::TargetExists;
    if (!QFile::exists(from))
        return RenameOutcome::SourceMissing;
    return QFile::rename(from, to) ? RenameOutcome::Renamed : RenameOutcome::Refused;
#endif
}
