/*
 * Builds the ordered list of full paths where an installer may have put Ghostscript or SumatraPDF,
 * then picks the first that is a file. installedCandidates chooses its branch by the program's
 * name and takes the folders from the InstallPlaces passed in; findInstalled then checks the
 * candidates against the disk. Order is preference throughout: registered places come before the
 * usual folders.
 */
#include "platform/InstallPlaces.h"

#include <QDir>
#include <QFileInfo>
#include <QVersionNumber>
#include <algorithm>

namespace {

const QString kGhostscript64 = QStringLiteral("gswin64c.exe");
const QString kGhostscript32 = QStringLiteral("gswin32c.exe");
const QString kSumatra = QStringLiteral("SumatraPDF.exe");

bool isNamed(const QString& program, const QString& name)
{
    return program.compare(name, Qt::CaseInsensitive) == 0;
}

// "gs10.02.1" folders under Program Files\gs, the newest version first.
QStringList ghostscriptBinFolders(const QString& programFiles)
{
    const QDir gs(QDir(programFiles).filePath(QStringLiteral("gs")));
    QStringList versions = gs.entryList({QStringLiteral("gs*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as version numbers, since by text "gs9.56.1" would count as newer than "gs10.02.1";
    // mid(2) drops the "gs".
    std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) {
        return QVersionNumber::fromString(a.mid(2)) > QVersionNumber::fromString(b.mid(2));
    });
    QStringList folders;
    for (const QString& version : versions)
        folders << gs.filePath(version + QStringLiteral("/bin"));
    return folders;
}

} // namespace

bool hasInstallPlaces(const QString& program)
{
    return !otherGhostscriptName(program).isEmpty() || isNamed(program, QStringLiteral("sumatra.exe")) ||
           isNamed(program, kSumatra);
}

// The empty result doubles as the test for "not a Ghostscript name" in hasInstallPlaces and
// installedCandidates.
QString otherGhostscriptName(const QString& program)
{
    if (isNamed(program, kGhostscript64))
        return kGhostscript32;
    if (isNamed(program, kGhostscript32))
        return kGhostscript64;
    return {};
}

QStringList installedCandidates(const QString& program, const InstallPlaces& places)
{
    QStringList candidates;
    if (const QString other = otherGhostscriptName(program); !other.isEmpty()) {
        // As the installer spells it, whatever the letter case saved.
        const QStringList names{otherGhostscriptName(other), other};
        QStringList folders = places.ghostscriptFolders();
        for (const QString& programFiles : places.programFilesFolders())
            folders << ghostscriptBinFolders(programFiles);
        // Both names are tried in one folder before the next, so a Ghostscript in an earlier
        // folder wins under either name over a later one that has the exact name asked for.
        for (const QString& folder : folders)
            for (const QString& name : names)
                candidates << QDir(folder).filePath(name);
    } else if (isNamed(program, QStringLiteral("sumatra.exe")) || isNamed(program, kSumatra)) {
        if (const QString registered = places.appPath(kSumatra); !registered.isEmpty())
            candidates << registered;
        if (const QString local = places.localAppData(); !local.isEmpty())
            candidates << QDir(local).filePath(QStringLiteral("SumatraPDF/") + kSumatra);
        for (const QString& programFiles : places.programFilesFolders())
            candidates << QDir(programFiles).filePath(QStringLiteral("SumatraPDF/") + kSumatra);
    }
    // A Ghostscript the registry knows can also lie under Program Files, so a path may come twice;
    // the first occurrence stays, which keeps the order.
    candidates.removeDuplicates();
    return candidates;
}

QString findInstalled(const QString& program, const InstallPlaces& places)
{
    for (const QString& candidate : installedCandidates(program, places)) {
        const QFileInfo file(candidate);
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return {};
}
