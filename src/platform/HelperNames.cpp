/*
 * Maps a helper's plain name to the other file names it may have on disk. helperNames gives fixed
 * names without touching the disk, while newestVersionedHelper lists one folder and picks the
 * highest version; both add nothing unless isSumatra recognises the program.
 */
#include "platform/HelperNames.h"

#include <QDir>
#include <QFileInfo>
#include <QVersionNumber>

namespace {

const QString kSumatraNames[] = {QStringLiteral("sumatra.exe"), QStringLiteral("SumatraPDF.exe")};
const QString kSumatraVersioned = QStringLiteral("SumatraPDF-");

bool isSumatra(const QString& program)
{
    for (const QString& name : kSumatraNames)
        if (program.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QStringList helperNames(const QString& program)
{
    QStringList names{program};
    if (isSumatra(program))
        for (const QString& name : kSumatraNames)
            if (name.compare(program, Qt::CaseInsensitive) != 0)
                names << name;
    return names;
}

QString newestVersionedHelper(const QString& program, const QString& folder)
{
    if (!isSumatra(program) || folder.isEmpty())
        return {};
    const QFileInfoList found = QDir(folder).entryInfoList({kSumatraVersioned + QStringLiteral("*.exe")},
                                                           QDir::Files | QDir::Executable);
    QString newest;
    QVersionNumber newestVersion;
    for (const QFileInfo& file : found) {
        // "3.5.2-64": the version is what comes before the build's width.
        const QVersionNumber version =
            QVersionNumber::fromString(file.completeBaseName().mid(kSumatraVersioned.size()));
        // The empty check lets the first file win even when its name gives a null version, as
        // "SumatraPDF-beta.exe" does; of equal versions the first listed stays.
        if (newest.isEmpty() || version > newestVersion) {
            newest = file.absoluteFilePath();
            newestVersion = version;
        }
    }
    return newest;
}
