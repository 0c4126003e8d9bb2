#include "platform/FolderTimeTrust.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <QDir>
#include <windows.h>

#include <string>
#elif defined(Q_OS_LINUX)
#include <sys/vfs.h>
#endif

#ifdef Q_OS_WIN

namespace {

// The root of the volume holding the folder, "C:\\" or "\\\\servidor\\pasta\\"; empty when unknown.
std::wstring volumeOf(const QString& folder)
{
    wchar_t volume[MAX_PATH];
    const QString native = QDir::toNativeSeparators(QDir(folder).absolutePath());
    if (!GetVolumePathNameW(reinterpret_cast<const wchar_t*>(native.utf16()), volume, MAX_PATH))
        return {};
    return volume;
}

} // namespace

bool SystemFolderTimeTrust::noticesTellChanges(const QString& folder) const
{
    const std::wstring volume = volumeOf(folder);
    return !volume.empty() && GetDriveTypeW(volume.c_str()) == DRIVE_REMOTE;
}

bool SystemFolderTimeTrust::trustsFolderTimes(const QString& folder) const
{
    const std::wstring found = volumeOf(folder);
    if (found.empty())
        return false;
    const wchar_t* volume = found.c_str();
    if (GetDriveTypeW(volume) != DRIVE_FIXED)
        return false; // shares, removable and optical drives, RAM disks of unknown kinds
    wchar_t fileSystem[MAX_PATH];
    if (!GetVolumeInformationW(volume, nullptr, 0, nullptr, nullptr, nullptr, fileSystem, MAX_PATH))
        return false;
    return QString::fromWCharArray(fileSystem).compare(QLatin1String("NTFS"), Qt::CaseInsensitive) == 0 ||
           QString::fromWCharArray(fileSystem).compare(QLatin1String("ReFS"), Qt::CaseInsensitive) == 0;
}

#elif defined(Q_OS_LINUX)

bool SystemFolderTimeTrust::trustsFolderTimes(const QString& folder) const
{
    struct statfs info;
    if (::statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    // The network, FAT and user-space (FUSE: sshfs, smbnetfs, ...) file systems.
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x564CUL:     // NCP
    case 0x01021997UL: // 9P
    case 0x00C36400UL: // Ceph
    case 0x73757245UL: // Coda
    case 0x5346414FUL: // AFS
    case 0x6B414653UL: // kAFS
    case 0x65735546UL: // FUSE
    case 0x4D44UL:     // FAT (msdos, vfat)
    case 0x2011BAB0UL: // exFAT
        return false;
    default:
        return true;
    }
}

#else

bool SystemFolderTimeTrust::trustsFolderTimes(const QString&) const
{
    return false; // unknown here: read every folder every time
}

#endif
