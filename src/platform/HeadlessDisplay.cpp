/*
 * Decides from three environment variables and writes its choice to QT_QPA_PLATFORM, which Qt
 * reads while the application object is constructed, so the call must come before that.
 */
#include "platform/HeadlessDisplay.h"

#include <QByteArray>

bool selectOffscreenWithoutDisplay()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    return true;
#else
    return false; // Windows and macOS always have their own display
#endif
}
