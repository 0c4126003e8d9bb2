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
};

// Tells by the file system's type (Linux) or the drive's type and file system name (Windows).
class SystemFolderTimeTrust : public FolderTimeTrust
{
public:
    bool trustsFolderTimes(const QString& folder) const override;
};
