#include "platform/FileInUse.h"

#ifdef Q_OS_WIN
#include <QDir>
#include <windows.h>
#endif

#ifdef Q_OS_LINUX
#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

bool isOpenForWritingElsewhere(const QString& path)
{
#if defined(Q_OS_WIN)
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    // Reading while denying others the right to write fails while someone writes.
    const HANDLE file = CreateFileW(native.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(file);
    return false;
#elif defined(Q_OS_LINUX)
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A writer opening the file while the lease is held makes the system signal the holder;
    // SIGIO would end the program, SIGURG is ignored unless someone asks for it. The writer
    // waits only until the lease is let go, right after.
    ::fcntl(fd, F_SETSIG, SIGURG);
    bool writing = false;
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0)
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
    else
        writing = errno == EAGAIN; // EACCES (another user's file), EINVAL (a share): nothing told
    ::close(fd);
    return writing;
#else
    Q_UNUSED(path);
    return false;
#endif
}
