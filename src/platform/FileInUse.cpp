#include "platform/FileInUse.h"

#ifdef Q_OS_WIN
#include <QDir>
#include <windows.h>
#endif

bool isOpenForWritingElsewhere(const QString& path)
{
#ifdef Q_OS_WIN
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    // Reading while denying others the right to write fails while someone writes.
    const HANDLE file = CreateFileW(native.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(file);
    return false;
#else
    Q_UNUSED(path);
    return false;
#endif
}
