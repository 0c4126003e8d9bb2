/*
 * Finds processes by the file they run and asks one to end, through Win32 calls; on other systems
 * each function answers empty or false. A caller gets process numbers from of(), which compares
 * full image paths, and passes one on to the other functions. These open the process or enumerate
 * the windows anew at each call, so nothing is kept between calls and a number may have gone stale
 * meanwhile.
 */
#include "platform/RunningCopies.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#ifdef Q_OS_WIN
#include <windows.h>

#include <tlhelp32.h>
#include <vector>
#endif

Q_LOGGING_CATEGORY(lcCopies, "taluvo.copies", QtInfoMsg)

#ifdef Q_OS_WIN

namespace {

// Two spellings of one path must compare equal: C:\App\.\X.exe and c:/app/x.exe both become
// c:/app/x.exe. Links and short names are not resolved.
QString comparable(const QString& path)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(path)).toCaseFolded();
}

QString imageOf(DWORD process)
{
    // Limited rights are granted for other users' processes to an administrator, which is what
    // an installer elevated with an administrator's password runs as.
    const HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (!handle)
        return {};
    wchar_t path[32768];
    // Goes in as the buffer's capacity in characters and comes back as the path's length without
    // its terminator, from which the text is built.
    DWORD size = static_cast<DWORD>(std::size(path));
    const bool read = QueryFullProcessImageNameW(handle, 0, path, &size);
    CloseHandle(handle);
    return read ? QString::fromWCharArray(path, static_cast<qsizetype>(size)) : QString();
}

struct Search
{
    DWORD process;
    std::vector<HWND> windows;
};

BOOL CALLBACK collect(HWND window, LPARAM found)
{
    auto* search = reinterpret_cast<Search*>(found);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == search->process)
        search->windows.push_back(window);
    return TRUE;
}

// Once the deadline has passed remainingTime() is 0; the floor of 1 ms still gives each
// WM_ENDSESSION a moment to be delivered.
UINT millisecondsLeft(const QDeadlineTimer& deadline)
{
    return static_cast<UINT>(qMax<qint64>(1, deadline.remainingTime()));
}

} // namespace

QList<qint64> RunningCopies::of(const QString& programFile)
{
    QList<qint64> found;
    const QString wanted = comparable(programFile);
    const QString fileName = QFileInfo(programFile).fileName();
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return found;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        // The name comes with the snapshot, so it is compared first; just the processes that match
        // are opened for their full path.
        if (entry.th32ProcessID == GetCurrentProcessId() ||
            QString::fromWCharArray(entry.szExeFile).compare(fileName, Qt::CaseInsensitive) != 0)
            continue;
        const QString image = imageOf(entry.th32ProcessID);
        if (image.isEmpty())
            qCWarning(lcCopies) << "cannot tell which program process" << entry.th32ProcessID << "runs";
        else if (comparable(image) == wanted)
            found << entry.th32ProcessID;
    }
    CloseHandle(snapshot);
    return found;
}

bool RunningCopies::isRunning(qint64 process)
{
    const HANDLE handle = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process));
    // Access denied means that the process exists, so it counts as running; other failures count
    // as gone.
    if (!handle)
        return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(handle, 0) == WAIT_TIMEOUT;
    CloseHandle(handle);
    return running;
}

bool RunningCopies::hasWindow(qint64 process)
{
    Search search{static_cast<DWORD>(process), {}};
    EnumWindows(collect, reinterpret_cast<LPARAM>(&search));
    return !search.windows.empty();
}

bool RunningCopies::endAsForAnInstaller(qint64 process, const QDeadlineTimer& deadline)
{
    // Held open throughout, the handle keeps the process number from passing to a new process
    // between the questions and the wait.
    const HANDLE handle = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process));
    if (!handle)
        return GetLastError() == ERROR_INVALID_PARAMETER; // gone already
    Search search{static_cast<DWORD>(process), {}};
    EnumWindows(collect, reinterpret_cast<LPARAM>(&search));
    // With no windows there is no one to agree: both loops do nothing and the wait is skipped.
    bool agreed = !search.windows.empty();
    for (HWND window : search.windows) {
        DWORD_PTR answer = 0;
        // It finishes the file at hand before it answers.
        if (!SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP, SMTO_NORMAL,
                                 millisecondsLeft(deadline), &answer) ||
            answer == 0) {
            // One refusal or timeout settles it: the windows after this one are not asked, yet the
            // next loop tells them too.
            agreed = false;
            break;
        }
    }
    // Told that the end was called off, a copy that said yes goes on working.
    for (HWND window : search.windows)
        SendMessageTimeoutW(window, WM_ENDSESSION, agreed ? TRUE : FALSE, ENDSESSION_CLOSEAPP, SMTO_NORMAL,
                            millisecondsLeft(deadline), nullptr);
    const bool ended = agreed && WaitForSingleObject(handle, millisecondsLeft(deadline)) == WAIT_OBJECT_0;
    CloseHandle(handle);
    if (!ended)
        qCWarning(lcCopies) << "the copy running as process" << process
                            << (search.windows.empty() ? "has no window to ask" : "did not end");
    return ended;
}

#else

QList<qint64> RunningCopies::of(const QString&)
{
    return {};
}

bool RunningCopies::isRunning(qint64)
{
    return false;
}

bool RunningCopies::hasWindow(qint64)
{
    return false;
}

bool RunningCopies::endAsForAnInstaller(qint64, const QDeadlineTimer&)
{
    return false;
}

#endif
