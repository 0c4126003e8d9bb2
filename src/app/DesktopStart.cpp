#include "app/DesktopStart.h"

#include "platform/UserFolders.h"

#include <QDir>

QString DesktopStart::folder()
{
    return UserFolders::configuration() + QStringLiteral("/taluvoprint");
}

QString DesktopStart::enterIfAsked(const QStringList& arguments, const QString& folder)
{
    if (!arguments.contains(kSwitch))
        return {};
    if (!QDir().mkpath(folder) || !QDir::setCurrent(folder))
        return QStringLiteral(
                   "Taluvo Print: não foi possível usar a pasta de configurações %1; as configurações "
                   "ficam na pasta atual, %2.")
            .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(QDir::currentPath()));
    return {};
}
