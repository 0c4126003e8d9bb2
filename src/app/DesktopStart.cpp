/*
 * Settles the program's current folder from its arguments, and gives the arguments that bring a
 * later start to the same place. In both directions kSwitch wins over kFolderSwitch.
 * enterIfAsked() changes the folder for the whole process, so relative paths resolve differently
 * before and after it.
 */
#include "app/DesktopStart.h"

#include "platform/UserFolders.h"

#include <QDir>

QStringList DesktopStart::argumentsOfThisStart(const QStringList& arguments, const QString& currentFolder)
{
    if (arguments.contains(kSwitch))
        return {kSwitch};
    // A run in /srv/etiquetas gives "--folder" and "/srv/etiquetas" as two separate arguments, the
    // form enterIfAsked() reads back.
    return {kFolderSwitch, QDir::toNativeSeparators(currentFolder)};
}

QString DesktopStart::folder()
{
    return UserFolders::configuration() + QStringLiteral("/taluvoprint");
}

QString DesktopStart::enterIfAsked(const QStringList& arguments, const QString& folder)
{
    if (const qsizetype named = arguments.indexOf(kFolderSwitch);
        named >= 0 && !arguments.contains(kSwitch)) {
        // value() gives an empty string when the switch is the last argument, which then counts as
        // a folder that cannot be used.
        const QString given = arguments.value(named + 1);
        // The user's own folder, with the settings in it: used as it is, never made.
        if (given.isEmpty() || !QDir::setCurrent(given))
            return QStringLiteral("Taluvo Print: não foi possível usar a pasta %1; as configurações ficam na "
                                  "pasta atual, %2.")
                .arg(QDir::toNativeSeparators(given), QDir::toNativeSeparators(QDir::currentPath()));
        return {};
    }
    if (!arguments.contains(kSwitch))
        return {};
    // mkpath() also succeeds when the folder is already there, so later starts pass here like the
    // first.
    if (!QDir().mkpath(folder) || !QDir::setCurrent(folder))
        return QStringLiteral(
                   "Taluvo Print: não foi possível usar a pasta de configurações %1; as configurações "
                   "ficam na pasta atual, %2.")
            .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(QDir::currentPath()));
    return {};
}
