/*
 * Asks the Restart Manager who holds one file, in a session that is started, given the file,
 * queried and ended. A failed step gives an empty list, the same answer as for a file nobody
 * holds.
 */
#include "platform/FileHolders.h"

#ifdef Q_OS_WIN
#include <QDir>
#include <windows.h>
#include <restartmanager.h>

#include <vector>

QStringList programsHolding(const QString& path)
{
    DWORD session = 0;
    WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
    if (RmStartSession(&session, 0, key) != ERROR_SUCCESS)
        return {};
    QStringList names;
    const std::wstring file = QDir::toNativeSeparators(path).toStdWString();
    LPCWSTR files[] = {file.c_str()};
    if (RmRegisterResources(session, 1, files, 0, nullptr, 0, nullptr) == ERROR_SUCCESS) {
        std::vector<RM_PROCESS_INFO> processes(8);
        UINT needed = 0;
        UINT count = static_cast<UINT>(processes.size());
        DWORD reasons = 0;
        DWORD result = RmGetList(session, &needed, &count, processes.data(), &reasons);
        // With 11 holders the 8 slots are too few, so the list grows to 11 and is asked for once
        // more. Should that call fail too, no names are returned.
        if (result == ERROR_MORE_DATA) {
            processes.resize(needed);
            count = needed;
            result = RmGetList(session, &needed, &count, processes.data(), &reasons);
        }
        if (result == ERROR_SUCCESS)
            for (UINT i = 0; i < count; ++i) {
                const QString name = QString::fromWCharArray(processes[i].strAppName);
                // Two processes of one program give its name once.
                if (!name.isEmpty() && !names.contains(name))
                    names << name;
            }
    }
    RmEndSession(session);
    return names;
}
#else
QStringList programsHolding(const QString&)
{
    return {};
}
#endif
