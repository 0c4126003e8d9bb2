/*
 * Looks up where other programs are installed from the Windows registry and environment variables,
 * read afresh at each call. Paths come back with forward slashes, and folder lists have repeats
 * dropped. Other systems get no object at all, so the caller of systemInstallPlaces() must test
 * for null.
 */
#include "platform/InstallPlaces.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVersionNumber>
#include <algorithm>
#include <utility>

#ifdef Q_OS_WIN
namespace {

class RegistryInstallPlaces : public InstallPlaces
{
public:
    QStringList ghostscriptFolders() const override
    {
        std::vector<std::pair<QVersionNumber, QString>> found;
        for (const char* root : {"HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER"})
            for (const char* vendor : {"GPL Ghostscript", "Artifex Ghostscript"})
                for (QSettings::Format view : {QSettings::Registry64Format, QSettings::Registry32Format}) {
                    // A 32-bit installer's keys can live in a separate registry view, so each key
                    // is read in both.
                    QSettings key(QStringLiteral("%1\\SOFTWARE\\%2").arg(QLatin1String(root), QLatin1String(vendor)),
                                  view);
                    for (const QString& version : key.childGroups()) {
                        const QString dll = key.value(version + QStringLiteral("/GS_DLL")).toString();
                        if (!dll.isEmpty())
                            found.emplace_back(QVersionNumber::fromString(version), QFileInfo(dll).absolutePath());
                    }
                }
        // Newest first, compared by number: 10.01 comes before 9.56, which a text comparison would
        // reverse. Being stable, the sort leaves equal versions in search order: machine before
        // user, then GPL before Artifex, then the 64-bit view before the 32-bit one.
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        QStringList folders;
        for (const auto& [version, folder] : found)
            folders << folder;
        folders.removeDuplicates();
        return folders;
    }

    QStringList programFilesFolders() const override
    {
        QStringList folders;
        // In a 32-bit process ProgramFiles names the x86 folder; ProgramW6432 still gives the
        // 64-bit one.
        for (const char* variable : {"ProgramW6432", "ProgramFiles", "ProgramFiles(x86)"}) {
            const QString folder = qEnvironmentVariable(variable);
            if (!folder.isEmpty())
                folders << QDir::fromNativeSeparators(folder);
        }
        folders.removeDuplicates();
        return folders;
    }

    QString localAppData() const override { return QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA")); }

    QString appPath(const QString& executable) const override
    {
        // The user's own registration wins over the machine's.
        for (const char* root : {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"}) {
            const QSettings key(
                QStringLiteral("%1\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\%2")
                    .arg(QLatin1String(root), executable),
                QSettings::NativeFormat);
            // The key's unnamed value holds the path, at times in quotes.
            QString path = key.value(QStringLiteral("Default")).toString();
            // The size test keeps a lone quote, which both starts and ends with one, from being
            // sliced to length -1.
            if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
                path = path.sliced(1, path.size() - 2);
            if (!path.isEmpty())
                return QDir::fromNativeSeparators(path);
        }
        return {};
    }
};

} // namespace
#endif

std::unique_ptr<InstallPlaces> systemInstallPlaces()
{
#ifdef Q_OS_WIN
    return std::make_unique<RegistryInstallPlaces>();
#else
    return nullptr;
#endif
}
