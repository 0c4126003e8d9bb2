#pragma once

#include <QString>

// Where the user's own files belong on this system.
struct UserFolders
{
    // The user's configuration folder: $XDG_CONFIG_HOME, by default ~/.config; the local
    // application data folder on Windows.
    static QString configuration();
};
