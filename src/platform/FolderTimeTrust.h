#pragma once

#include <QString>

// Whether the file system holding a folder tells by the folder's times that its entries
// changed. Network shares may report another machine's changes late or not at all, and FAT
// keeps coarse local times that shift with the time zone: their folders are read every time.
class FolderTimeTrust
{
public:
    virtual ~FolderTimeTrust() = default;
    virtual bool trustsFolderTimes(const QString& folder) const = 0;
    // For a folder whose times are not trusted: whether the system's change notices still tell
    // every change in it, if a moment late (a Windows share's do; the notice then wakes the next
    // cycle). Such folders are read again when told changed, not every time.
    virtual bool noticesTellChanges(const QString&) const { return false; }
};

// Tells by the file system's type (Linux) or the drive's type and file system name (Windows).
// Notices are relied on for a Windows share (ReadDirectoryChangesW is answered by the server);
// Linux's inotify does not see another machine's changes on a share.
class SystemFolderTimeTrust : public FolderTimeTrust
{
public:
    bool trustsFolderTimes(const QString& folder) const override;
#ifdef Q_OS_WIN
    bool noticesTellChanges(const QString& folder) const override;
#endif
};
