#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// Where Windows programs' own installers put them, and what they write down of it: the
// registry and the usual folders. Nothing on other systems.
class InstallPlaces
{
public:
    virtual ~InstallPlaces() = default;

    // The folders of the Ghostscripts the registry knows (the folder of each GS_DLL, under
    // "GPL Ghostscript" or "Artifex Ghostscript", HKLM and HKCU, 64- and 32-bit views), the
    // newest version first.
    virtual QStringList ghostscriptFolders() const = 0;
    // The Program Files folders, 64-bit first.
    virtual QStringList programFilesFolders() const = 0;
    // %LOCALAPPDATA%, where per-user installs go; empty when unknown.
    virtual QString localAppData() const = 0;
    // What "App Paths" registers for an executable's name; empty when nothing.
    virtual QString appPath(const QString& executable) const = 0;
};

// This system's: the registry and the environment on Windows; null elsewhere.
std::unique_ptr<InstallPlaces> systemInstallPlaces();

// Whether the program is one whose installer's places are known: Ghostscript's Windows console
// names and SumatraPDF's.
bool hasInstallPlaces(const QString& program);

// The other Ghostscript console name of a Windows one ("gswin32c.exe" for "gswin64c.exe");
// empty for any other program.
QString otherGhostscriptName(const QString& program);

// Where the installers of Ghostscript and SumatraPDF put the program asked for, in the order to
// try: a Ghostscript console name ("gswin64c.exe", "gswin32c.exe") also finds the other one,
// as a 64-bit Ghostscript installs no 32-bit name. Empty for any other program.
QStringList installedCandidates(const QString& program, const InstallPlaces& places);

// The first of them that is there; empty when none is.
QString findInstalled(const QString& program, const InstallPlaces& places);
