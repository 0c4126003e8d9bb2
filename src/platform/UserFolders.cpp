/*
 * Asks Qt for the generic configuration folder, which carries no application name.
 */
#include "platform/UserFolders.h"

#include <QStandardPaths>

QString UserFolders::configuration()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}
